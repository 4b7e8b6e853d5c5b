/*
 * Turns a field value into the text that is printed. Values are sorted by type first: numbers go
 * through a display format of up to three sections separated by semicolons (positive, negative,
 * zero), dates through a date pattern, and text is formatted as a number only if it parses as one.
 * A section is parsed into literal text and digit counts, then applied to a magnitude without
 * sign. Nothing is kept between calls, so each call parses its format again.
 */
#include "platform/report/DisplayFormat.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace platform::report {

namespace {

struct Section {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Everything from the first to the last placeholder is the pattern; the text around it prints
// literally. "#,0.0##" gives thousands, minInteger 1, minDecimals 1 and maxDecimals 3.
Section parseSection(const QString &text)
{
    Section s;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) {  // no digit placeholder: the section is literal text before the number
        s.prefix = text;
        return s;
    }
    // Separators right after the last placeholder ("#,0." with no decimals) belong to the pattern.
    while (last + 1 < text.size() && (text.at(last + 1) == QLatin1Char(',') || text.at(last + 1) == QLatin1Char('.')))
        ++last;
    s.prefix = text.left(first);
    s.suffix = text.mid(last + 1);
    bool inDecimals = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) inDecimals = true;
        else if (c == QLatin1Char(',') && !inDecimals) s.thousands = true;
        else if (c == QLatin1Char('0')) {
            if (inDecimals) {
                ++s.minDecimals;
                ++s.maxDecimals;
            } else {
                ++s.minInteger;
            }
        } else if (c == QLatin1Char('#') && inDecimals) {
            ++s.maxDecimals;
        }
    }
    return s;
}

// Expects a magnitude of 0 or more, since the sign is the caller's business. With "#,0.0##",
// 1234.5 becomes "1234.500", its decimals are trimmed to "5", and the integer part is grouped as 1
// and 234.
QString applySection(double magnitude, const Section &s, const QLocale &locale)
{
    QString digits = QString::number(magnitude, 'f', s.maxDecimals);  // '.' as decimal point
    QString integer = digits, decimals;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        integer = digits.left(dot);
        decimals = digits.mid(dot + 1);
    }
    while (decimals.size() > s.minDecimals && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    // Without a 0 before the point, a zero integer part vanishes: 0.5 under "#.00" has no leading
    // zero, and a zero section of just "-" prints only the dash.
    if (integer == QLatin1String("0") && s.minInteger == 0) integer.clear();
    while (integer.size() < s.minInteger) integer.prepend(QLatin1Char('0'));
    if (s.thousands && integer.size() > 3) {
        const QString group = locale.groupSeparator();
        QString grouped;
        // The first group takes the digits left over from threes: 7 digits give lead 1 and
        // separators before indexes 1 and 4; 6 digits give lead 0 and one before index 3.
        const qsizetype lead = integer.size() % 3;
        for (qsizetype i = 0; i < integer.size(); ++i) {
            if (i > 0 && (i - lead) % 3 == 0) grouped += group;
            grouped += integer.at(i);
        }
        integer = grouped;
    }
    QString number = integer;
    if (!decimals.isEmpty()) number += locale.decimalPoint() + decimals;
    return s.prefix + number + s.suffix;
}

QString plainNumber(double value, const QLocale &locale)
{
    // Below 1e15 a whole double is exact and fits qint64, so it prints without decimals or
    // exponent, and negative zero prints as "0".
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

}  // namespace

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString formatNumber(double value, const QString &format, const QLocale &locale)
{
    if (!std::isfinite(value)) return QString::number(value);
    const QStringList texts = format.split(QLatin1Char(';'));
    const Section positive = parseSection(texts.value(0));
    // An empty section counts as absent, so "0.00;" still prints negatives through the positive
    // section.
    const bool hasNegative = texts.size() > 1 && !texts.at(1).isEmpty();
    const bool hasZero = texts.size() > 2 && !texts.at(2).isEmpty();

    // Rounding uses the decimals of the section that matches the sign, before the zero test. Under
    // "#,0;-#,0", -0.4 rounds to 0 and prints "0", not "-0", while -1234.5 rounds away from zero
    // to 1235.
    const Section &magnitudeSection = value < 0 && hasNegative ? parseSection(texts.at(1)) : positive;
    const double scale = std::pow(10.0, magnitudeSection.maxDecimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    if (rounded == 0) return applySection(0, hasZero ? parseSection(texts.at(2)) : positive, locale);
    if (value > 0) return applySection(rounded, positive, locale);
    // The section's own text must supply the sign: "(0)" as the negative section prints -5 as
    // "(5)".
    if (hasNegative) return applySection(rounded, parseSection(texts.at(1)), locale);
    // The minus goes before the prefix as well, so -5 under "kg 0" prints "-kg 5".
    return QLatin1Char('-') + applySection(rounded, positive, locale);
}

QString formatValue(const QVariant &value, const QString &format, const QLocale &locale, const QString &dateFormat)
{
    if (!value.isValid() || value.isNull()) return {};
    if (isNumberType(value)) {
        const double number = value.toDouble();
        return format.isEmpty() ? plainNumber(number, locale) : formatNumber(number, format, locale);
    }
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date pattern ("dd/MM/yyyy") writes the date; a number format (its 0 and #) leaves it as it is.
        if (!format.isEmpty() && !format.contains(QLatin1Char('0')) && !format.contains(QLatin1Char('#')))
            return dt.toString(format);
        // A time of exactly midnight is taken as a plain date, so no time is printed.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(dateFormat);
        return dt.toString(dateFormat + QStringLiteral(" hh:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case QMetaType::QByteArray:
        return {};  // a picture or other binary data has no text
    default:
        break;
    }
    const QString text = value.toString();
    if (format.isEmpty()) return text;
    bool ok = false;
    // The C locale is tried first, so "1.234" reads as 1.234 even where the dot groups thousands.
    // Text that parses neither way is returned unchanged, blanks included.
    double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) number = locale.toDouble(text.trimmed(), &ok);
    return ok ? formatNumber(number, format, locale) : text;
}

}  // namespace platform::report
