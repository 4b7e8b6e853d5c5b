#include "platform/db/LocalDateTime.h"

namespace platform::db {

QDateTime localDateTime(const QDate &date, const QTime &time)
{
    QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid()) return local;
    // Read with the offset in force a day earlier, before the clock jumped.
    const QDateTime asUtc(date, time, Qt::UTC);
    const int offsetBefore = asUtc.addDays(-1).toLocalTime().offsetFromUtc();
    return asUtc.addSecs(-offsetBefore).toLocalTime();
}

QDateTime validLocalDateTime(const QDateTime &value)
{
    if (value.isValid() || value.timeSpec() != Qt::LocalTime) return value;
    return localDateTime(value.date(), value.time());
}

}  // namespace platform::db
