#include "platform/ui/MaskedDateEdit.h"

#include "platform/ui/Glyphs.h"
#include "platform/ui/MessageBoxes.h"

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace platform::ui {

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
constexpr QChar kBlank = u'_';
}  // namespace

MaskedDateEdit::MaskedDateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    QAction *button = addAction(glyph(Glyph::Calendar), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("calendarButton"));
    button->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(button, &QAction::triggered, this, &MaskedDateEdit::showCalendar);
}

QDate MaskedDateEdit::date() const { return QDate::fromString(displayText(), kFormat); }

void MaskedDateEdit::setDate(const QDate &date)
{
    if (date.isValid()) setText(date.toString(kFormat));
    else clear();
}

// A slash after the digits of a day or month ends it: one digit is that day or month ("5/" is 05).
// Where nothing was typed in the current place yet (the mask has already stepped over the slash), or
// in the year, the slash changes nothing.
void MaskedDateEdit::endSection()
{
    if (hasSelectedText()) return;
    const int cursor = cursorPosition();
    const int start = cursor <= 2 ? 0 : cursor <= 5 ? 3 : -1;
    if (start < 0) return;
    const QString typed = displayText().mid(start, cursor - start).remove(kBlank);
    if (typed.isEmpty()) return;
    setSelection(start, 2);
    insert(typed.rightJustified(2, u'0'));
    setCursorPosition(start + 3);
}

void MaskedDateEdit::typeText(const QString &text)
{
    // Blanks and line ends around a copied date (a spreadsheet cell ends with one) are not typing.
    for (const QChar c : text.trimmed()) {
        if (c == u'/') endSection();
        else insert(QString(c));  // what the mask does with one typed character
    }
}

void MaskedDateEdit::pasteTyped()
{
    if (isReadOnly()) return;
    typeText(QGuiApplication::clipboard()->text());
}

void MaskedDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteTyped();
        return;
    }
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    if (event->text() == QLatin1String("/")) {
        endSection();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedDateEdit::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's Paste goes the way Ctrl+V does: the item that would call the line edit's own paste
    // calls ours instead. The menu connects its items by signature, so that is how one is told apart.
    for (QAction *item : menu->actions())
        if (disconnect(item, SIGNAL(triggered()), this, SLOT(paste()))
            || disconnect(item, &QAction::triggered, this, &QLineEdit::paste))
            connect(item, &QAction::triggered, this, &MaskedDateEdit::pasteTyped);
    menu->exec(event->globalPos());
}

void MaskedDateEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of another window, where the system has one.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        typeText(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void MaskedDateEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    typeText(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void MaskedDateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

void MaskedDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a popup (the calendar, a menu) took the focus for a while: the field is not left.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (!isVisible() || !isEnabled()) return;
    confirmDate();
}

bool MaskedDateEdit::confirmDate()
{
    if (hasValidDate()) return true;
    if (m_refusing) return false;
    m_refusing = true;
    showWarning(window(), QStringLiteral("Data inválida: %1.\nDigite uma data que exista, no formato dd/mm/aaaa.")
                              .arg(displayText()));
    m_refusing = false;
    if (isVisible() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
    m_refusalPending = true;
    QMetaObject::invokeMethod(this, [this] { m_refusalPending = false; }, Qt::QueuedConnection);
    return false;
}

void MaskedDateEdit::showCalendar()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::Box);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(m_calendar);
        const auto pick = [this](QDate picked) {
            m_popup->hide();
            setDate(picked);
            setFocus(Qt::PopupFocusReason);
            selectAll();
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    m_calendar->setSelectedDate(hasValidDate() ? date() : QDate::currentDate());
    m_popup->adjustSize();
    // Below the field, kept on its screen.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect room = s->availableGeometry();
        if (at.y() + m_popup->height() > room.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

}  // namespace platform::ui
