#pragma once
// Database DATE values are wall-clock readings: a day and a time of day as a clock showed them, with no
// time zone (Oracle's DATE). The data layer holds them as QDateTime values in Qt::UTC, which has no
// gap and no repeated hour, so that reading, holding, comparing, printing and binding one never
// passes through the process's local clock: a day whose midnight the local clock skipped (daylight
// saving began at midnight in Brazil until 2018) is still that day at 00:00.
#include <QDateTime>

namespace platform::db {

QDateTime wallClock(const QDate &date, const QTime &time = QTime(0, 0));

// The reading a date-time value shows (its own date and time of day, in UTC or local time alike) as a
// wall-clock value. A driver's local value that the local clock skipped, which Qt holds as invalid,
// keeps its reading.
QDateTime wallClockOf(const QDateTime &value);

// The same for a value a driver or a caller hands over as a QDate (that day at 00:00) or a QDateTime.
QDateTime wallClockOfValue(const QVariant &value);

}  // namespace platform::db
