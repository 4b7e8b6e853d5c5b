#pragma once
// The hourglass while a statement runs after a user action; the default pointer returns when the
// object goes out of scope, also when the statement throws.
#include <QGuiApplication>

namespace platform::ui {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

}  // namespace platform::ui
