/*
 * Splits connection text into lines, finds a value by its key and reads a company code as a
 * number.
 */
#include "platform/db/ConnectionText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace platform::db {

QStringList connectionTextLines(const QString &text)
{
    // CR LF is tried first, so it ends one line instead of two with an empty one between.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineEnd);
}

QString connectionTextValue(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        if (QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

double connectionTextCompany(const QString &value)
{
    bool ok = false;
    const double company = QLocale().toDouble(value, &ok);
    return ok && std::isfinite(company) ? company : 0;
}

}  // namespace platform::db
