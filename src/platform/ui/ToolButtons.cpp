/*
 * Builds flat tool buttons in two layers: captionButton takes the button flatButton has set up and
 * adds text, optional bold navy styling and a fixed size. The parent passed in owns the button
 * through Qt's object tree.
 */
#include "platform/ui/ToolButtons.h"

#include <QToolButton>

namespace platform::ui {

QToolButton *flatButton(QWidget *parent, const QString &name, const QIcon &icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    if (!hint.isEmpty()) button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton *captionButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &icon,
                           const QString &hint, bool bold)
{
    QToolButton *button = flatButton(parent, name, icon, hint);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (bold) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    // Measured after the text, style and bold font are set, because each affects the hint: a hint
    // of 58 gives 65, one of 92 stays 92.
    button->setFixedSize(qMax(65, button->sizeHint().width()), 26);
    // Navy through a style sheet, since a tool bar's own style sheet would hide a palette colour.
    if (bold) button->setStyleSheet(QStringLiteral("color: #000080;"));
    return button;
}

}  // namespace platform::ui
