/*
 * Centres a window on an area, then pushes it back inside the screen; opener placement falls back
 * to screen placement when no other visible window is active.
 */
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

namespace {
void centreOn(QWidget *window, const QRect &area, const QScreen *screen)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    if (screen) {
        const QRect room = screen->availableGeometry();
        // With a room of 0 to 1919 and a frame 800 wide, left stops at 1120. For a wider frame,
        // qMax keeps the bounds ordered and the left edge stays visible.
        frame.moveLeft(qBound(room.left(), frame.left(), qMax(room.left(), room.right() - frame.width() + 1)));
        frame.moveTop(qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - frame.height() + 1)));
    }
    window->move(frame.topLeft());
}
}  // namespace

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) centreOn(window, screen->availableGeometry(), screen);
}

void centreOnOpener(QWidget *window)
{
    const QWidget *opener = QApplication::activeWindow();
    if (!opener || opener == window || !opener->isVisible()) {
        centreOnScreen(window);
        return;
    }
    centreOn(window, opener->frameGeometry(), opener->screen());
}

}  // namespace platform::ui
