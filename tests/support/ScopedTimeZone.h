#pragma once
// The process's local time zone set to `zone` (TZ) for a test's scope, and given back after it.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_old);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_old;
};

}  // namespace testsupport
