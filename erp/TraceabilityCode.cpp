/*
 * Turns an inspection number and a date into the printed code, and brings stored codes into that
 * form. formatTraceabilityCode() lets writeTraceabilityCode() fill a stack buffer and builds the
 * string itself when that gives 0. reformatTraceabilityCode() drops the separators, splits the
 * digits and formats the two parts again.
 */
#include "erp/TraceabilityCode.h"

namespace erp {

namespace {
constexpr int kDateDigits = 6;

// ddMMyy with a two-digit year in 2000..2099, the plant's range of dates.
QDate parseDate(QStringView digits)
{
    return QDate(2000 + digits.mid(4, 2).toInt(), digits.mid(2, 2).toInt(), digits.mid(0, 2).toInt());
}
}  // namespace

int writeTraceabilityCode(qint64 sif, const QDate &date, char (&out)[kTraceabilityCodeCapacity])
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);  // once: each of year(), month(), day() converts the date again
    if (sif <= 0 || !date.isValid() || year < 0) return 0;
    // A positive qint64 has at most 19 digits; with the hyphen and six date digits the code takes
    // at most 26 bytes of out.
    char digits[20];
    int count = 0;
    for (qint64 rest = sif; rest > 0; rest /= 10) digits[count++] = char('0' + rest % 10);
    int size = 0;
    for (int pad = count; pad < 4; ++pad) out[size++] = '0';
    while (count > 0) out[size++] = digits[--count];
    out[size++] = '-';
    for (const int part : {day, month, year % 100}) {
        out[size++] = char('0' + part / 10);
        out[size++] = char('0' + part % 10);
    }
    // No terminating zero is written, so callers must use this length.
    return size;
}

QString formatTraceabilityCode(qint64 sif, const QDate &date)
{
    if (sif <= 0 || !date.isValid())
        return {};
    char code[kTraceabilityCodeCapacity];
    if (const int size = writeTraceabilityCode(sif, date, code)) return QString::fromLatin1(code, size);
    return QStringLiteral("%1-%2").arg(sif, 4, 10, QLatin1Char('0')).arg(date.toString(QStringLiteral("ddMMyy")));
}

QString reformatTraceabilityCode(const QString &stored, qint64 companySif)
{
    const QString code = stored.trimmed();
    QString digits;
    for (const QChar c : code) {
        if (c.isDigit())
            digits += c;
        else if (c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char(' '))
            return code;
    }
    if (digits.size() < kDateDigits)
        return code;
    // Splits from the right because the SIF varies in length: 1234050324 gives 050324 and 1234.
    const QDate date = parseDate(QStringView(digits).right(kDateDigits));
    const QStringView sifDigits = QStringView(digits).left(digits.size() - kDateDigits);
    // A number too large for qint64 converts to 0, which formats as empty, so the stored code is
    // returned.
    const qint64 sif = sifDigits.isEmpty() ? companySif : sifDigits.toLongLong();
    const QString formatted = formatTraceabilityCode(sif, date);
    return formatted.isEmpty() ? code : formatted;
}

}  // namespace erp
