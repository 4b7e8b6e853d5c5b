#pragma once
// Qt's start-up says things a headless process cannot act on: with no session (cron, a service) it
// warns that XDG_RUNTIME_DIR is not set on every run, into the journal each night. While one of these
// lives, those start-up notes are dropped; every other message goes where it went before.
#include <QtGlobal>

namespace platform {

class QuietQtStartup {
public:
    QuietQtStartup();
    ~QuietQtStartup();
    QuietQtStartup(const QuietQtStartup &) = delete;
    QuietQtStartup &operator=(const QuietQtStartup &) = delete;

private:
    QtMessageHandler m_previous;
};

}  // namespace platform
