#include "platform/db/ConnectionText.h"

#include <QRegularExpression>

namespace platform::db {

QStringList connectionTextLines(const QString &text)
{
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

}  // namespace platform::db
