#pragma once
// The silent abort: thrown inside an event handler to end the user's action without any further
// message (the handler has already told the user what was wrong, or there is nothing to tell).
// The handler dispatch (HandlerDispatch.h) swallows it.
#include <exception>

namespace platform::ui {

class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operação cancelada."; }
};

}  // namespace platform::ui
