#pragma once
// The tool and picture buttons of the library's windows: flat, and never taking the focus from the
// field being edited (a click runs the button's handler with the field's text as typed).
#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace platform::ui {

// A flat picture button; the caller gives it its size or place.
QToolButton *flatButton(QWidget *parent, const QString &name, const QIcon &icon, const QString &hint = {});

// A flat button with its caption beside the icon, 26 high and at least 65 wide, wider when the caption
// needs it. `bold`: the caption bold and navy, as the print forms' tool bar shows it.
QToolButton *captionButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &icon,
                           const QString &hint = {}, bool bold = false);

}  // namespace platform::ui
