#pragma once
// A date typed into the mask "__/__/____" (day, month, year), as a clerk types it: the slashes are
// fixed, digits fill the places left to right and step over a slash, and a slash typed where the
// mask has one steps over it too. A slash after a single digit ends that day or month ("5/1/2026" is
// 05/01/2026). Entering with Tab selects the whole date, so that typing replaces it. A pasted or
// dropped text reads as the same text typed ("5/1/2026" pasted is 05/01/2026).
//
// A text that is not an existing date (31/02/2026, an unfinished year) is never read as another date:
// date() is invalid while it stands, and leaving the field refuses it with a message and brings the
// focus back. The calendar button (or Alt+Down, F4) picks a date with the mouse.
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace platform::ui {

class MaskedDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedDateEdit(QWidget *parent = nullptr);

    // The date the field shows; invalid while its text is not an existing date.
    QDate date() const;
    void setDate(const QDate &date);
    bool hasValidDate() const { return date().isValid(); }

    // Tells the user that the text is not a date and puts the focus back in the field, its text
    // selected. Returns false then; true when the field holds a valid date.
    bool confirmDate();
    // From a refusal until the event loop comes round again: the action under way (a run that took the
    // focus from the field) has had its message and need not give another.
    bool refusalPending() const { return m_refusalPending; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void endSection();  // the slash key: see the header comment
    void typeText(const QString &text);  // as if its characters were typed, one by one
    void pasteTyped();  // the clipboard's text, typed
    void showCalendar();  // created on first use

    QFrame *m_popup = nullptr;  // the calendar's window
    QCalendarWidget *m_calendar = nullptr;
    bool m_refusing = false;  // a refusal's message box is up
    bool m_refusalPending = false;
};

}  // namespace platform::ui
