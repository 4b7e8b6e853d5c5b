/*
 * Sounds the system beep, or runs the hook instead while one is set.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace platform::ui {

namespace {
// Built on first use, so static initialisers may call it too.
std::function<void()> &hookSlot()
{
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void beep()
{
    if (const auto &hook = hookSlot()) hook();
    else QApplication::beep();
}

std::function<void()> setBeepHook(std::function<void()> hook)
{
    return std::exchange(hookSlot(), std::move(hook));
}

}  // namespace platform::ui
