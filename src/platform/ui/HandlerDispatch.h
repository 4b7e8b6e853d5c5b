#pragma once
// Every event handler of the library runs through runHandler: a SilentAbort ends the action without
// a message, any other exception is shown in the application's error box, and nothing escapes into
// Qt's event loop (where an exception would end the host's process).
#include <QObject>
#include <functional>
#include <type_traits>

class QWidget;

namespace platform::ui {

// Runs the handler; returns true when it ended normally, false after an abort or an error.
// `parent` owns the error box (the active window when null).
bool runHandler(const std::function<void()> &handler, QWidget *parent = nullptr);

// A slot-like callable that runs receiver->method() through runHandler; the signal's arguments are
// dropped. Use: connect(button, &QToolButton::clicked, this, handler(this, &Form::B_OKClick));
template <typename Receiver, typename Result>
auto handler(Receiver *receiver, Result (Receiver::*method)())
{
    return [receiver, method] {
        QWidget *parent = nullptr;
        if constexpr (std::is_base_of_v<QWidget, Receiver>) parent = receiver;
        runHandler([&] { (receiver->*method)(); }, parent);
    };
}

}  // namespace platform::ui
