#pragma once
// The font of the library's windows: the classic 8-point dialog font, with metric-compatible
// fall-backs where it is not installed.
#include <QFont>

namespace platform::ui {

inline QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    return font;
}

}  // namespace platform::ui
