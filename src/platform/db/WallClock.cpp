/*
 * Rebuilds dates and date-times as UTC values from their own day and time fields without shifting
 * them: 14:30 local becomes 14:30 UTC.
 */
#include "platform/db/WallClock.h"

#include <QVariant>

namespace platform::db {

QDateTime wallClock(const QDate &date, const QTime &time)
{
    if (!date.isValid()) return {};
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime wallClockOf(const QDateTime &value)
{
    // Tests the date rather than isValid(), which would reject a reading in a skipped local hour.
    if (value.isNull() || !value.date().isValid()) return {};
    if (value.timeSpec() == Qt::UTC) return value;
    return wallClock(value.date(), value.time());
}

QDateTime wallClockOfValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate) return wallClock(value.toDate());
    return wallClockOf(value.toDateTime());
}

}  // namespace platform::db
