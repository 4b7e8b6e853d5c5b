#pragma once
// Database DATE values are wall-clock readings: a day and a time of day as a clock showed them, with no
// time zone (Oracle's DATE). The data layer holds them as QDateTime values in Qt::UTC, a time spec with
// no gap and no repeated hour, so that reading, holding, comparing, printing and binding one never
// passes through the process's local clock: a day whose midnight the local clock skipped (daylight
// saving began at midnight in Brazil until 2018) is still that day at 00:00.
#include <QDateTime>

namespace platform::db {

QDateTime wallClock(const QDate &date, const QTime &time = QTime(0, 0));

// The reading a date-time value shows (its own date and time of day, whatever its time spec) as a
// wall-clock value. A driver's local value that the local clock skipped, which Qt holds as invalid,
// keeps its reading.
QDateTime wallClockOf(const QDateTime &value);

// What the local clock shows now, as a wall-clock value (to set beside the server's SYSDATE).
QDateTime wallClockNow();

}  // namespace platform::db
