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

QString formatTraceabilityCode(qint64 sif, const QDate &date)
{
    if (sif <= 0 || !date.isValid())
        return {};
    // "ddMMyy" by hand: this runs for every row of the traceability queries.
    const QLatin1Char zero('0');
    if (date.year() < 0) return QStringLiteral("%1-%2").arg(sif, 4, 10, zero).arg(date.toString(QStringLiteral("ddMMyy")));
    return QStringLiteral("%1-%2%3%4")
        .arg(sif, 4, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.year() % 100, 2, 10, zero);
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
    const QDate date = parseDate(QStringView(digits).right(kDateDigits));
    const QStringView sifDigits = QStringView(digits).left(digits.size() - kDateDigits);
    const qint64 sif = sifDigits.isEmpty() ? companySif : sifDigits.toLongLong();
    const QString formatted = formatTraceabilityCode(sif, date);
    return formatted.isEmpty() ? code : formatted;
}

}  // namespace erp
