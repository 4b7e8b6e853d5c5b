#pragma once
// Where a window opens: centred on the window the user was working in, or on the screen. Called from
// a showEvent, before the window is mapped, so that it never shows elsewhere first.
class QWidget;

namespace platform::ui {

// Centred on the screen's available area.
void centreOnScreen(QWidget *window);

// Centred on the active window (the one that opens this one), or on the screen when there is none;
// kept inside the screen's available area.
void centreOnOpener(QWidget *window);

}  // namespace platform::ui
