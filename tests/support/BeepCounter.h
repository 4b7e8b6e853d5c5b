#pragma once
// Counts the beeps of the application (platform::ui::beep) for as long as it lives.
#include "platform/ui/Beep.h"

#include <functional>

namespace testsupport {

struct BeepCounter {
    int count = 0;
    std::function<void()> previous;
    BeepCounter() { previous = platform::ui::setBeepHook([this] { ++count; }); }
    ~BeepCounter() { platform::ui::setBeepHook(previous); }
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;
};

}  // namespace testsupport
