#pragma once
// Small pictures for the library's toolbar buttons, drawn in code so that no image file has to travel
// with the library.
#include <QIcon>

namespace platform::ui {

enum class Glyph {
    Preview,     // a page under a magnifying glass
    Print,       // a printer
    Exit,        // a door with an arrow
    Ok,          // a green tick
    Cancel,      // a red cross
    Search,      // a magnifying glass
    CheckAll,    // a ticked box
    CheckNone,   // an empty box
    CheckInvert, // a half-ticked box with a turning arrow
    Calendar,    // a calendar page with a red top
    Outline,     // a list of entries, some indented under the first
};

QIcon glyph(Glyph kind);

}  // namespace platform::ui
