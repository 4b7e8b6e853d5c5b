#pragma once
// The system's default beep, used to refuse a key or a value. A hook lets a test count beeps, since a
// beep leaves no other trace.
#include <functional>

namespace platform::ui {

void beep();

// Replaces what beep() does (an empty function restores the real beep); returns the previous hook.
std::function<void()> setBeepHook(std::function<void()> hook);

}  // namespace platform::ui
