/*
 * Holds the process-wide short date format and writes date-times with it.
 */
#include "platform/Formats.h"

#include <QLocale>

namespace platform {

namespace {
QString g_shortDateFormat = QStringLiteral("dd/MM/yyyy");
}

QString shortDateFormat() { return g_shortDateFormat; }
void setShortDateFormat(const QString &format) { g_shortDateFormat = format; }

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid()) return {};
    const QString date = value.toString(g_shortDateFormat);
    // Midnight counts as no time of day: 5 March 2024 at 00:00 gives "05/03/2024", at 14:30
    // "05/03/2024 14:30:00".
    return value.time() == QTime(0, 0) ? date : date + value.toString(QStringLiteral(" hh:mm:ss"));
}

}  // namespace platform
