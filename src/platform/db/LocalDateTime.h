#pragma once
// Database DATE values are wall-clock readings without a time zone; the data layer hands them on as
// local QDateTime values.
#include <QDateTime>

namespace platform::db {

// The local date-time that a database DATE reads as. A reading that the local clock skipped (a day on
// which daylight saving began at midnight, Brazil until 2018) is the instant the clock would have
// shown it before the change, one hour on: a valid value on the same day, never an invalid one that
// prints blank and reads back as no date.
QDateTime localDateTime(const QDate &date, const QTime &time);

// `value` itself, or, when a driver built it in a skipped hour and it is invalid, the same reading
// made valid as above.
QDateTime validLocalDateTime(const QDateTime &value);

}  // namespace platform::db
