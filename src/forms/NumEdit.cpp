#include "forms/NumEdit.h"

#include "platform/ui/Beep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <limits>

namespace {

constexpr char16_t kBackspace = 8, kEnter = 13, kCopy = 3, kPaste = 22, kCut = 24;

QChar decimalSeparator()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

bool isClipboardKey(QChar c)
{
    return c == QChar(kCopy) || c == QChar(kPaste) || c == QChar(kCut);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Focus that comes and goes with the window (another window activated, a menu opened) does not
// enter or leave the box.
bool isWindowSwitch(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

TNumEdit::TNumEdit(QWidget *owner) : QLineEdit(owner)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TNumEdit::Value() const
{
    const QChar sep = decimalSeparator();
    const QString t = text();
    QString digits = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : t) {
        if (c == sep && !hasSeparator) {
            digits += QLatin1Char('.');
            hasSeparator = true;
        } else if (isDigit(c)) {
            digits += c;
        }
    }
    if (digits.endsWith(QLatin1Char('.'))) digits += QLatin1Char('0');
    bool ok = false;
    double value = QLocale::c().toDouble(digits, &ok);
    // Only a pasted run of hundreds of digits can overflow: it reads as the largest number, so that
    // a range check still refuses it.
    if (!ok || !std::isfinite(value)) value = std::numeric_limits<double>::max();
    if (digits.size() > 1 && t.startsWith(QLatin1Char('-'))) value = -value;
    return value == 0 ? 0.0 : value;  // never -0
}

QString TNumEdit::fixedText(double value) const
{
    QString s = QString::number(value == 0 ? 0.0 : value, 'f', FDecimals);
    return s.replace(QLatin1Char('.'), decimalSeparator());
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double value = Value();
    FDecimals = quint8(qBound(0, decimals, 255));
    setText(fixedText(value));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool on)
{
    if (FShowSeparator == on) return;
    FShowSeparator = on;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    QLineEdit::setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::formattedText() const
{
    const double value = Value();
    if (FShowSeparator) return QLocale().toString(value, 'f', FDecimals);
    return fixedText(value);
}

// ---- Keys --------------------------------------------------------------------------------------

QChar TNumEdit::typedCharacter(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) return QChar(kCopy);
    if (event->matches(QKeySequence::Paste)) return QChar(kPaste);
    if (event->matches(QKeySequence::Cut)) return QChar(kCut);
    switch (event->key()) {
    case Qt::Key_Backspace: return QChar(kBackspace);
    case Qt::Key_Return:
    case Qt::Key_Enter: return event->modifiers() & Qt::ControlModifier ? QChar() : QChar(kEnter);
    default: break;
    }
    const QString text = event->text();
    // Other control characters (Ctrl+A, Ctrl+Z, Esc, ...) stay editing commands of the edit.
    if (text.isEmpty() || !text.at(0).isPrint()) return {};
    return text.at(0);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    emit OnKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    QChar c = typedCharacter(event);
    if (c.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isReadOnly()) {
        emit OnKeyPress(c);
        if (c.isNull()) event->accept();
        else QLineEdit::keyPressEvent(event);  // copying still works; the edit refuses changes itself
        return;
    }
    typeKey(c);
    event->accept();
}

// One character typed: the OnKeyPress handler, then the filter, then the edit.
void TNumEdit::typeKey(QChar key)
{
    emit OnKeyPress(key);
    if (!key.isNull()) key = filterCharacter(key);
    if (!key.isNull()) typeCharacter(key);
}

// Text from outside, typed at the caret one character at a time. A control character in it would be
// an editing command if typed (Backspace, Ctrl+V): it is refused like any other character the filter
// does not take.
void TNumEdit::typeText(const QString &text)
{
    for (const QChar c : text) {
        if (c.isPrint()) typeKey(c);
        else platform::ui::beep();
    }
}

// The filter, in its order: accepted characters, minus toggle, decimal separator, decimal places.
// Returns the character that goes on to the edit, or a null QChar when it is used up or refused.
QChar TNumEdit::filterCharacter(QChar key)
{
    const QChar sep = decimalSeparator();
    const auto caret = [this] { return hasSelectedText() ? selectionStart() : cursorPosition(); };
    const auto selLength = [this] { return hasSelectedText() ? int(selectedText().size()) : 0; };
    const auto allSelected = [&] { return selLength() == text().size(); };
    const auto refuse = [] {
        platform::ui::beep();
        return QChar();
    };

    if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = sep;
    const bool separatorKey = key == sep && (sep == QLatin1Char(',') || sep == QLatin1Char('.'));
    bool accepted = isDigit(key) || key == QLatin1Char('-') || separatorKey || key == QChar(kBackspace)
                    || isClipboardKey(key);
    // Nothing may be typed before the minus sign.
    if (accepted && key != QLatin1Char('-') && Value() < 0 && caret() == 0 && selLength() == 0)
        accepted = false;
    if (accepted && key == sep && FDecimals == 0) accepted = false;
    if (!accepted) return refuse();

    if (key == QLatin1Char('-') && !allSelected()) {
        const QString t = text();
        const int pos = caret();
        const double value = Value();
        if (value > 0) {
            setText(QLatin1Char('-') + t);
            setCursorPosition(pos + 1);
        } else if (value < 0) {
            setText(t.mid(1));
            setCursorPosition(qMax(0, pos - 1));
        }
        return {};
    }

    if (key == sep) {
        const QString t = text();
        const int existing = int(t.indexOf(sep));
        if (existing >= 0 && !allSelected()) {
            setCursorPosition(existing + 1);
            return {};
        }
        // Only Decimals digits may follow the separator: the rest is cut off.
        const int pos = caret();
        if (!allSelected() && pos + FDecimals < t.size()) {
            setText(t.left(pos + FDecimals));
            setCursorPosition(pos);
        }
    }

    // With all decimal places filled, a digit typed among them replaces the last one. Clipboard
    // commands are not digits and pass untouched.
    if (key != QChar(kBackspace) && !isClipboardKey(key)) {
        const QString t = text();
        const int separatorAt = int(t.indexOf(sep));
        const int pos = caret();
        if (separatorAt >= 0 && pos > separatorAt && selLength() == 0
            && t.size() - separatorAt - 1 >= FDecimals) {
            if (pos >= t.size()) return refuse();
            setText(t.left(t.size() - 1));
            setCursorPosition(pos);
        }
    }
    return key;
}

void TNumEdit::typeCharacter(QChar key)
{
    switch (key.unicode()) {
    case kBackspace: backspace(); return;
    case kCopy: copy(); return;
    case kCut: cut(); return;
    case kPaste: {
        QString after = text();
        const QString pasted = QGuiApplication::clipboard()->text();
        if (hasSelectedText()) after.replace(selectionStart(), selectedText().size(), pasted);
        else after.insert(cursorPosition(), pasted);
        if (fitsInBox(after)) paste();
        else platform::ui::beep();
        return;
    }
    default: {
        QString after = text();
        if (hasSelectedText()) after.replace(selectionStart(), selectedText().size(), key);
        else after.insert(cursorPosition(), key);
        if (fitsInBox(after)) insert(QString(key));
        else platform::ui::beep();  // the box does not scroll: a full box takes no more
    }
    }
}

// ---- Focus and mouse ---------------------------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    const bool entering = !activeControl;
    activeControl = true;
    if (entering) setText(fixedText(Value()));
    QLineEdit::focusInEvent(event);
    if (!entering) return;
    emit OnEnter();
    selectAll();
    selectAllOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
    if (isWindowSwitch(event) || !activeControl) return;
    activeControl = false;
    selectAllOnClick = false;
    const double value = Value();
    const bool noRange = FMinValue == 0 && FMaxValue == 0;
    if (noRange || (FMinValue <= value && value <= FMaxValue)) {
        emit OnExit();
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange))) emit OnOutOfRange();
    else platform::ui::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    const bool justEntered = selectAllOnClick;
    selectAllOnClick = false;
    QLineEdit::mousePressEvent(event);
    if (justEntered && event->button() == Qt::LeftButton) selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of the desktop at the click, as typed keys.
    if (event->button() == Qt::MiddleButton && !isReadOnly() && rect().contains(event->position().toPoint())
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        typeText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TNumEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (isReadOnly() || committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition is shown as the edit shows it; what the input method commits is typed.
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&composing);
    typeText(committed);
    event->accept();
}

void TNumEdit::dropEvent(QDropEvent *event)
{
    // Text moved inside the box is already the box's own; text from elsewhere is typed where it lands.
    if (isReadOnly() || event->source() == this || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    typeText(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    update();
}

// ---- Painting ----------------------------------------------------------------------------------

QRect TNumEdit::textRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    r = r.marginsRemoved(textMargins());
    return r.adjusted(2, 0, -2, 0);  // the edit's own margin beside the text
}

bool TNumEdit::fitsInBox(const QString &text) const
{
    return fontMetrics().horizontalAdvance(text) <= textRect().width();
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textRect(), int(Alignment() | Qt::AlignVCenter), formattedText());
}
