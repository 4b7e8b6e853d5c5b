#pragma once
// The locale of the process. Numbers, dates and the names of months and days follow QLocale(), the
// locale the process runs under. A process started without one (no LANG or LC_* at all, or only C
// or POSIX, as under cron or on a fresh system) would print "10,357.785" and "November", which a
// Brazilian reader misreads: it gets Brazilian Portuguese instead. A locale that is set, whatever it
// is, is kept.
#include <QProcessEnvironment>

namespace platform {

// True when the environment chooses a locale for the process: LC_ALL when it is set, else any of
// LC_NUMERIC, LC_TIME, LC_MESSAGES or LANG, with a value other than C or POSIX (C.UTF-8 included).
bool environmentChoosesLocale(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Makes Brazilian Portuguese the default locale when the environment chooses none and nobody (the
// host program) has set a default locale already. Safe to call more than once.
void applyProcessLocale();

}  // namespace platform
