#pragma once
// TNumEdit: a single-line edit box for one number. The text is the only state: Value is read from it
// and written to it. Typing is filtered so that only a number can be entered (digits, one decimal
// separator with at most Decimals places, a minus sign that toggles); while the box does not have the
// focus it shows the value formatted (thousands separators when ShowSeparator). Leaving the box checks
// MinValue..MaxValue when a range is set. Separators are those of the process locale (QLocale()).
// Text that comes in other than by a key (an input method's commit, the selection pasted with the
// middle button, a drop from another widget) is typed character by character under the same rules.
#include <QLineEdit>

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)

public:
    explicit TNumEdit(QWidget *owner = nullptr);

    // The number in the text: its digits and first decimal separator; negative when the text starts
    // with "-"; 0 when the text holds no digit.
    double Value() const;
    // Writes the number in fixed notation with Decimals places, no thousands separators.
    void setValue(double value);

    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);  // 0..255; rewrites the text with the new number of places

    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool on);

    // Range checked when the box is left; both 0 means no range.
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }

    // Where the number stands: Qt::AlignLeft, Qt::AlignRight (default) or Qt::AlignHCenter.
    // Hides QLineEdit::setAlignment to also select all text when the box has the focus.
    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void setAlignment(Qt::Alignment alignment);

    // What the box shows while it does not have the focus.
    QString formattedText() const;

signals:
    // Key pressed (any key, before the character filter). Setting Key to 0 consumes it.
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // A character typed (Backspace = 8, Enter = 13, Ctrl+C/V/X = 3/22/24), before the filter.
    // Changing Key changes the character; setting it to a null QChar cancels it.
    void OnKeyPress(QChar &Key);
    // The box became the window's active control (not on a mere window re-activation).
    void OnEnter();
    // The box was left with a value in range.
    void OnExit();
    // The box was left with a value out of range; the focus goes back to it. Without a receiver the
    // box beeps instead.
    void OnOutOfRange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QChar typedCharacter(const QKeyEvent *event);
    void typeKey(QChar key);
    void typeText(const QString &text);
    QChar filterCharacter(QChar key);
    void typeCharacter(QChar key);
    bool fitsInBox(const QString &text) const;
    QString fixedText(double value) const;
    QRect textRect() const;

    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool activeControl = false;   // entered and not yet left (window switches do not count)
    bool selectAllOnClick = false;  // the focus came with a mouse press that is being processed
};
