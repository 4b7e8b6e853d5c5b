// TNumEdit driven by real key, mouse and focus events on the offscreen platform.
#include "forms/NumEdit.h"
#include "support/BeepCounter.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

namespace {

using testsupport::BeepCounter;

// One TNumEdit beside a plain edit, in an active window, so that focus can move in and out.
struct Window {
    // Declared first because the two edits take its address as their parent. It lives by value and
    // deletes both edits when it is destroyed.
    QWidget top;
    // Created before the plain edit, so Tab leads from this box to the other one and Shift+Tab
    // leads back.
    TNumEdit *edit = new TNumEdit(&top);
    QLineEdit *other = new QLineEdit(&top);

    Window()
    {
        auto *layout = new QHBoxLayout(&top);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setObjectName(QStringLiteral("edit"));
        // The box refuses digits once its width is used up, so it is kept wide enough for the key
        // tests to meet only the rule they are about.
        edit->setMinimumWidth(160);
        top.show();
        top.activateWindow();  // also under an X server without a window manager
        QApplication::setActiveWindow(&top);
    }
    // Kept out of the constructor so that each test can wrap it in QVERIFY, which ends the test
    // function itself when the window does not become active in time.
    bool ready() { return QTest::qWaitForWindowActive(&top); }
};

// Turns the key column of the data table into one key click. A name not listed here is sent as its
// first character only, so it must not be empty and must start with a Latin-1 character.
void typeKey(QWidget *w, const QString &key)
{
    if (key == QLatin1String("Backspace")) QTest::keyClick(w, Qt::Key_Backspace);
    else if (key == QLatin1String("Enter")) QTest::keyClick(w, Qt::Key_Return);
    else if (key == QLatin1String("Ctrl+V")) QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    else if (key == QLatin1String("Ctrl+C")) QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    else if (key == QLatin1String("Ctrl+X")) QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    else QTest::keyClick(w, key.at(0).toLatin1());
}

}  // namespace

// Most tests follow one pattern: activate a Window, focus the box, set its text, start a
// BeepCounter, send events, then compare text, caret and beeps. The text is set after the focus
// because entering the box rewrites and selects it.
class tst_NumEdit : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row. The expected texts rely on this locale: comma as
    // decimal separator, period between thousands.
    void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    // Runs after failed rows too, so a locale chosen by keyRules does not reach the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void keyRules_data();
    void keyRules();
    void valueFromText_data();
    void valueFromText();
    void valueToText();
    void displayWhenNotFocused();
    void enteringNormalisesAndSelectsAll();
    void rangeCheckOnExit_data();
    void rangeCheckOnExit();
    void clickIntoBoxSelectsAll();
    void fullBoxTakesNoMoreDigits();
    void keyPressHandlerRunsFirst();
    void keyDownHandlerCanConsume();
    void textFromOutside_data();
    void textFromOutside();
};

void tst_NumEdit::keyRules_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selection");  // characters selected from the caret on
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedCaret");
    QTest::addColumn<int>("beeps");

    // Each row is one key on a prepared box. With a selection, the caret column is where the
    // selection starts, so caret 3 and selection 2 in "12,34" select "34".
    const QString br = QStringLiteral("pt_BR"), us = QStringLiteral("en_US");
    // name                                       locale dec text      caret sel key      clip  -> text     caret beeps
    QTest::newRow("digit appended")             << br << 2 << "12"     << 2 << 0 << "1"  << "" << "121"    << 3 << 0;
    QTest::newRow("letter refused")             << br << 2 << "12"     << 2 << 0 << "a"  << "" << "12"     << 2 << 1;
    QTest::newRow("blank refused")              << br << 2 << "12"     << 1 << 0 << " "  << "" << "12"     << 1 << 1;
    // Without decimal places there is nothing for a separator to start, so both characters are
    // refused.
    QTest::newRow("comma refused, 0 places")    << br << 0 << "12"     << 2 << 0 << ","  << "" << "12"     << 2 << 1;
    QTest::newRow("period refused, 0 places")   << br << 0 << "12"     << 2 << 0 << "."  << "" << "12"     << 2 << 1;
    // Either character gives the separator of the current locale, a comma here and a period in the
    // next row.
    QTest::newRow("period typed as comma")      << br << 2 << "12"     << 2 << 0 << "."  << "" << "12,"    << 3 << 0;
    QTest::newRow("comma typed as period")      << us << 2 << "12"     << 2 << 0 << ","  << "" << "12."    << 3 << 0;
    // A number has one separator, so a second one only moves the caret behind the first: from 1 to
    // 3, with no change to the text and no beep.
    QTest::newRow("second separator jumps")     << br << 2 << "12,3"   << 1 << 0 << ","  << "" << "12,3"   << 3 << 0;
    // A separator after the 1 would leave 2345 as decimals. Only two places are allowed, so 45 is
    // cut and "1,23" remains.
    QTest::newRow("separator cuts extra digits")<< br << 2 << "12345"  << 1 << 0 << ","  << "" << "1,23"   << 2 << 0;
    QTest::newRow("separator, digits fit")      << br << 2 << "123"    << 1 << 0 << ","  << "" << "1,23"   << 2 << 0;
    // The old separator lies inside the selection and is about to go, so the new one is inserted
    // instead of jumping.
    QTest::newRow("separator over all text")    << br << 2 << "12,34"  << 0 << 5 << ","  << "" << ","      << 1 << 0;
    // With both places used, a digit typed among them overwrites the one to its right: the 5
    // replaces the 4. At the very end, as in the next row, there is nothing to overwrite and the
    // key is refused.
    QTest::newRow("full places: digit replaces")<< br << 2 << "12,34"  << 4 << 0 << "5"  << "" << "12,35"  << 5 << 0;
    QTest::newRow("full places: end refused")   << br << 2 << "12,34"  << 5 << 0 << "5"  << "" << "12,34"  << 5 << 1;
    // Replacing the selected "34" frees both places, so the digit is inserted as usual.
    QTest::newRow("full places: selection")     << br << 2 << "12,34"  << 3 << 2 << "5"  << "" << "12,5"   << 4 << 0;
    QTest::newRow("free place taken")           << br << 2 << "12,3"   << 4 << 0 << "5"  << "" << "12,35"  << 5 << 0;
    // The limit on places applies only behind the separator, so a digit in the integer part is
    // inserted, not overwritten.
    QTest::newRow("integer part grows")         << br << 2 << "12,34"  << 1 << 0 << "7"  << "" << "172,34" << 2 << 0;
    QTest::newRow("backspace among places")     << br << 2 << "12,34"  << 4 << 0 << "Backspace" << "" << "12,4" << 3 << 0;
    // Minus toggles the sign wherever the caret stands. The caret moves with the digits, from 1 to
    // 2 here and from 2 to 1 in the next row.
    QTest::newRow("minus makes negative")       << br << 2 << "15"     << 1 << 0 << "-"  << "" << "-15"    << 2 << 0;
    QTest::newRow("minus makes positive")       << br << 2 << "-15"    << 2 << 0 << "-"  << "" << "15"     << 1 << 0;
    // The caret is already at the start and cannot move left when the minus goes, so it stays at
    // 0.
    QTest::newRow("minus at 0 of negative")     << br << 2 << "-15"    << 0 << 0 << "-"  << "" << "15"     << 0 << 0;
    // Zero has no negative form, so the key is swallowed without a beep. If the zero is fully
    // selected, as in the next row, the minus replaces it and starts a new number.
    QTest::newRow("minus on zero: nothing")     << br << 2 << "0"      << 1 << 0 << "-"  << "" << "0"      << 1 << 0;
    QTest::newRow("minus over all text")        << br << 2 << "0"      << 0 << 1 << "-"  << "" << "-"      << 1 << 0;
    QTest::newRow("minus in empty box")         << br << 2 << ""       << 0 << 0 << "-"  << "" << "-"      << 1 << 0;
    // With only part of the text selected the minus still toggles the sign, and the selected 5 is
    // not replaced.
    QTest::newRow("minus, part selected")       << br << 2 << "150"    << 1 << 1 << "-"  << "" << "-150"   << 2 << 0;
    // Nothing may stand before the minus, so a digit at caret 0 is refused. It is accepted once
    // the minus itself is selected, because it then takes its place: "-15" becomes "515".
    QTest::newRow("digit before minus refused") << br << 2 << "-15"    << 0 << 0 << "5"  << "" << "-15"    << 0 << 1;
    QTest::newRow("backspace before minus")     << br << 2 << "-15"    << 0 << 0 << "Backspace" << "" << "-15" << 0 << 1;
    QTest::newRow("digit over selected minus")  << br << 2 << "-15"    << 0 << 1 << "5"  << "" << "515"    << 1 << 0;
    QTest::newRow("digit replaces all text")    << br << 2 << "123"    << 0 << 3 << "9"  << "" << "9"      << 1 << 0;
    // The box has no use for Enter and beeps. On a TCF_Global_Form7 the form moves the focus
    // first, which is why the Enter test there expects no beep.
    QTest::newRow("enter refused")              << br << 2 << "12"     << 2 << 0 << "Enter" << "" << "12"  << 2 << 1;
    // The clipboard shortcut is not held to the places: pasting 9 gives three decimals. Text
    // arriving by a drop or the middle button is, as textFromOutside shows.
    QTest::newRow("paste at full places")       << br << 2 << "12,34"  << 5 << 0 << "Ctrl+V" << "9" << "12,349" << 6 << 0;
    QTest::newRow("copy at full places")        << br << 2 << "12,34"  << 5 << 0 << "Ctrl+C" << "" << "12,34" << 5 << 0;
    QTest::newRow("cut selected places")        << br << 2 << "12,34"  << 3 << 2 << "Ctrl+X" << "" << "12,"  << 3 << 0;
}

void tst_NumEdit::keyRules()
{
    QFETCH(QString, locale);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(QString, key);
    QFETCH(QString, clipboard);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedCaret);
    QFETCH(int, beeps);

    // Set before the box is built, so that its construction and the key see the same locale.
    QLocale::setDefault(QLocale(locale));
    Window w;
    QVERIFY(w.ready());
    w.edit->setDecimals(decimals);
    w.edit->setFocus();
    QVERIFY(w.edit->hasFocus());
    // Comes after setFocus, since entering the box would turn "12" into "12,00" and select all of
    // it.
    w.edit->setText(text);
    if (selection > 0) w.edit->setSelection(caret, selection);
    else w.edit->setCursorPosition(caret);
    if (!clipboard.isEmpty()) QGuiApplication::clipboard()->setText(clipboard);

    // Created last, so that beeps from the set-up are not counted.
    BeepCounter beep;
    typeKey(w.edit, key);

    QCOMPARE(w.edit->text(), expectedText);
    // QLineEdit puts the caret at the end of a selection, so while one remains its start is
    // compared instead, in line with the caret column.
    QCOMPARE(w.edit->hasSelectedText() ? w.edit->selectionStart() : w.edit->cursorPosition(), expectedCaret);
    QCOMPARE(beep.count, beeps);
}

void tst_NumEdit::valueFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Periods are skipped like any other character that is neither a digit nor the decimal
    // separator, so wrongly placed ones do no harm.
    QTest::newRow("separators of the locale") << "1.234,50" << 1234.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digit") << "abc" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("negative") << "-12,5" << -12.5;
    // A minus counts only as the very first character. Here it is skipped and the digits join to
    // 123; in the next row the leading blank comes first, so the sign is lost and the value is 7.
    QTest::newRow("minus not first") << "12-3" << 123.0;
    QTest::newRow("blank before minus") << " -7" << 7.0;
    // The first comma is the separator and the second is skipped, so the digits after the first
    // join to 23.
    QTest::newRow("later separators skipped") << "1,2,3" << 1.23;
    QTest::newRow("trailing separator") << "12," << 12.0;
    QTest::newRow("minus zero") << "-0" << 0.0;
}

void tst_NumEdit::valueFromText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    TNumEdit edit;
    edit.setText(text);
    QCOMPARE(edit.Value(), value);
    // -0.0 compares equal to 0.0, so the sign bit is tested separately: "-0" must not give a
    // negative zero.
    QVERIFY(!std::signbit(edit.Value()) || value < 0);
}

void tst_NumEdit::valueToText()
{
    TNumEdit edit;
    QCOMPARE(edit.Decimals(), 2);
    QCOMPARE(edit.Alignment(), Qt::AlignRight);
    QVERIFY(edit.ShowSeparator());

    edit.setValue(1234.5);
    // text() carries no thousands separator even with ShowSeparator on. That one appears only in
    // formattedText().
    QCOMPARE(edit.text(), QStringLiteral("1234,50"));
    edit.setValue(-0.25);
    QCOMPARE(edit.text(), QStringLiteral("-0,25"));
    // Changing the places rewrites the text at once, from "-0,25" to "-0,250".
    edit.setDecimals(3);
    QCOMPARE(edit.text(), QStringLiteral("-0,250"));
    edit.setDecimals(0);
    // The value is rounded to the places set, not cut: 2.6 with none gives 3.
    edit.setValue(2.6);
    QCOMPARE(edit.text(), QStringLiteral("3"));
    edit.setValue(-0.0);
    QCOMPARE(edit.text(), QStringLiteral("0"));
}

void tst_NumEdit::displayWhenNotFocused()
{
    Window w;
    QVERIFY(w.ready());
    QCOMPARE(w.edit->formattedText(), QStringLiteral("0,00"));  // empty box
    w.edit->setText(QStringLiteral("1234,5"));
    QCOMPARE(w.edit->formattedText(), QStringLiteral("1.234,50"));
    w.edit->setShowSeparator(false);
    QCOMPARE(w.edit->formattedText(), QStringLiteral("1234,50"));
    w.edit->setShowSeparator(true);

    // The box draws the formatted value itself: what it shows differs from its own text painting.
    w.other->setFocus();
    // Both pictures are taken with the focus elsewhere. They can differ only if the box paints
    // "1.234,50" and "1234,50" itself, because text() is the same in both.
    const QImage formatted = w.edit->grab().toImage();
    w.edit->setShowSeparator(false);
    const QImage plain = w.edit->grab().toImage();
    QVERIFY(formatted != plain);
    w.edit->setShowSeparator(true);

    // Entering again shows the plain number, all selected.
    w.edit->setFocus();
    // Entering also fills up the places, since the text was set as "1234,5".
    QCOMPARE(w.edit->text(), QStringLiteral("1234,50"));
    QCOMPARE(w.edit->selectedText(), QStringLiteral("1234,50"));
}

void tst_NumEdit::enteringNormalisesAndSelectsAll()
{
    Window w;
    QVERIFY(w.ready());
    w.other->setFocus();
    // The focus is elsewhere, so the text stays as given until entry. Then the period and the x
    // are dropped, leaving 123,4, which is written with two places as "123,40".
    w.edit->setText(QStringLiteral("1.2x3,4"));
    QSignalSpy entered(w.edit, &TNumEdit::OnEnter);
    QTest::keyClick(w.other, Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(w.edit->text(), QStringLiteral("123,40"));
    QVERIFY(w.edit->hasSelectedText());
    QCOMPARE(w.edit->selectedText(), w.edit->text());

    // A window switch is not an entry.
    QWidget another;
    // Activating this second window takes the focus from the box without moving it inside its own
    // window.
    another.show();
    QApplication::setActiveWindow(&another);
    QVERIFY(QTest::qWaitForWindowActive(&another));
    // Left unformatted on purpose: if coming back counted as an entry, the text would turn into
    // "7,00".
    w.edit->setText(QStringLiteral("7"));
    QApplication::setActiveWindow(&w.top);
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QVERIFY(w.edit->hasFocus());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(w.edit->text(), QStringLiteral("7"));
}

void tst_NumEdit::rangeCheckOnExit_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handler");  // OnOutOfRange connected
    QTest::addColumn<bool>("passes");
    // Both bounds at zero mean that no range is set, so 11 passes.
    QTest::newRow("no range") << 0.0 << 0.0 << "11" << true << true;
    QTest::newRow("inside") << 1.0 << 10.0 << "5" << true << true;
    QTest::newRow("lower bound") << 1.0 << 10.0 << "1" << true << true;
    QTest::newRow("upper bound") << 1.0 << 10.0 << "10" << true << true;
    QTest::newRow("above, handler") << 1.0 << 10.0 << "11" << true << false;
    // Without a connected handler the box beeps; with one, the signal takes the place of the beep.
    QTest::newRow("above, beep") << 1.0 << 10.0 << "11" << false << false;
    QTest::newRow("below") << 1.0 << 10.0 << "-3" << true << false;
    // Only two zeros switch the check off. A minimum of 1 with a maximum of 0 is still checked,
    // and no number can satisfy both.
    QTest::newRow("empty range: every value fails") << 1.0 << 0.0 << "0,5" << true << false;
}

void tst_NumEdit::rangeCheckOnExit()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, handler);
    QFETCH(bool, passes);

    Window w;
    QVERIFY(w.ready());
    w.edit->setMinValue(minValue);
    w.edit->setMaxValue(maxValue);
    w.edit->setFocus();
    // Set after the focus arrives, so that the text is checked on exit just as the row gives it.
    w.edit->setText(text);
    int outOfRange = 0;
    if (handler) connect(w.edit, &TNumEdit::OnOutOfRange, w.edit, [&] { ++outOfRange; });
    QSignalSpy exited(w.edit, &TNumEdit::OnExit);
    // Created after the first setFocus, so a count of 1 can come only from the focus being put
    // back after a failed check.
    QSignalSpy entered(w.edit, &TNumEdit::OnEnter);
    BeepCounter beep;

    QTest::keyClick(w.edit, Qt::Key_Tab);

    // OnExit means an accepted exit: it is not emitted when the value is out of range.
    QCOMPARE(exited.count(), passes ? 1 : 0);
    QCOMPARE(w.edit->hasFocus(), !passes);
    QCOMPARE(w.other->hasFocus(), passes);
    QCOMPARE(outOfRange, !passes && handler ? 1 : 0);
    QCOMPARE(beep.count, !passes && !handler ? 1 : 0);
    if (!passes) {
        QCOMPARE(w.edit->selectedText(), w.edit->text());
        QCOMPARE(entered.count(), 1);  // the focus was put back into the box
    }
}

void tst_NumEdit::clickIntoBoxSelectsAll()
{
    Window w;
    QVERIFY(w.ready());
    w.edit->setText(QStringLiteral("123456"));
    w.other->setFocus();
    // The text is right-aligned, so a point near the right edge lies where the digits are.
    const QPoint inside(w.edit->width() - 12, w.edit->height() / 2);
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
    QVERIFY(w.edit->hasFocus());
    // The selection made on entry must outlast the click that caused it, which would otherwise
    // place the caret and clear it.
    QCOMPARE(w.edit->selectedText(), QStringLiteral("123456,00"));
    // A second click places the caret.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, inside);
    QVERIFY(!w.edit->hasSelectedText());
}

void tst_NumEdit::fullBoxTakesNoMoreDigits()
{
    Window w;
    QVERIFY(w.ready());
    w.edit->setMinimumWidth(0);
    w.edit->setFixedWidth(40);
    // Without decimal places, the width of the box is the only thing that can refuse a 9.
    w.edit->setDecimals(0);
    w.edit->setFocus();
    w.edit->clear();
    BeepCounter beep;
    // Thirty digits are far more than 40 pixels can show, so at some point the keys must start to
    // beep.
    for (int i = 0; i < 30; ++i) QTest::keyClick(w.edit, '9');
    QVERIFY(beep.count > 0);
    QVERIFY(w.edit->text().size() < 30);
    QVERIFY(w.edit->fontMetrics().horizontalAdvance(w.edit->text()) <= w.edit->width());
}

void tst_NumEdit::keyPressHandlerRunsFirst()
{
    Window w;
    QVERIFY(w.ready());
    w.edit->setFocus();
    w.edit->clear();
    // The handler gets the character by reference and runs before the key rules. An a becomes an
    // accepted 1, and a 5 becomes a null character, which cancels the key silently, so "a5a"
    // leaves "11" and no beep.
    connect(w.edit, &TNumEdit::OnKeyPress, w.edit, [](QChar &key) {
        if (key == QLatin1Char('a')) key = QLatin1Char('1');  // the handler changes a character
        else if (key == QLatin1Char('5')) key = QChar();       // and cancels another
    });
    BeepCounter beep;
    QTest::keyClicks(w.edit, QStringLiteral("a5a"));
    QCOMPARE(w.edit->text(), QStringLiteral("11"));
    QCOMPARE(beep.count, 0);
}

void tst_NumEdit::keyDownHandlerCanConsume()
{
    Window w;
    QVERIFY(w.ready());
    w.edit->setFocus();
    w.edit->clear();
    QList<int> seen;
    // The key code comes by reference and setting it to 0 consumes the key. The handler notes the
    // code first, so F3 is still in the list.
    connect(w.edit, &TNumEdit::OnKeyDown, w.edit, [&](int &key, Qt::KeyboardModifiers) {
        seen << key;
        if (key == Qt::Key_F3) key = 0;
    });
    BeepCounter beep;
    QTest::keyClick(w.edit, Qt::Key_F3);
    QTest::keyClick(w.edit, '4');
    QCOMPARE(seen, (QList<int>{Qt::Key_F3, Qt::Key_4}));
    QCOMPARE(w.edit->text(), QStringLiteral("4"));
    QCOMPARE(beep.count, 0);
}

void tst_NumEdit::textFromOutside_data()
{
    QTest::addColumn<QString>("way");  // "input method", "middle click" or "drop"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");    // where the text comes in (-1: the end; a drop or click: 0 or the end)
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("beeps");
    // name                                          way               text     caret incoming  -> text     beeps
    QTest::newRow("input method: accent refused")  << "input method" << "12,00" << 2 << "é"     << "12,00"  << 1;
    QTest::newRow("input method: digit taken")     << "input method" << "12"    << -1 << "3"    << "123"    << 0;
    // Same rule as for a typed digit at the end of full places: refused with one beep.
    QTest::newRow("input method: full places")     << "input method" << "12,34" << -1 << "5"    << "12,34"  << 1;
    QTest::newRow("input method: minus toggles")   << "input method" << "15"    << -1 << "-"    << "-15"    << 0;
    QTest::newRow("input method: period is comma") << "input method" << "12"    << -1 << "."    << "12,"    << 0;
    // Each character is judged on its own, so three letters give three beeps. In the next row only
    // the a beeps, while 3 and 4 are taken.
    QTest::newRow("middle click: letters refused") << "middle click" << "12"    << -1 << "xyz"  << "12"     << 3;
    QTest::newRow("middle click: digits taken")    << "middle click" << "12"    << -1 << "3a4"  << "1234"   << 1;
    QTest::newRow("drop: letters refused")         << "drop"         << "12"    << -1 << "xyz"  << "12"     << 3;
    QTest::newRow("drop: digits taken")            << "drop"         << "12"    << -1 << "3 4"  << "1234"   << 1;
    // Control characters are refused as characters and not carried out as keys: the backspace
    // deletes nothing, three beeps follow, and the 5 is still added.
    QTest::newRow("drop: control characters")      << "drop"         << "12"    << -1 << "\b\x16\t5" << "125" << 3;
    // Dropped at the left edge, the 9 would stand before the minus, which is refused as it is for
    // a typed digit.
    QTest::newRow("drop before the minus")         << "drop"         << "-15"   << 0  << "9"    << "-15"    << 1;
}

// Text that comes in other than by a key (an input method's commit, the X selection pasted with the
// middle button, a drop) goes through the same rules as typed keys, character by character.
void tst_NumEdit::textFromOutside()
{
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, incoming);
    QFETCH(QString, expectedText);
    QFETCH(int, beeps);
    if (way == "middle click" && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste with the middle button");

    Window w;
    QVERIFY(w.ready());
    w.edit->setFocus();
    w.edit->setText(text);
    // The text stands right-aligned: the right edge is its end, the left edge its start.
    const QPoint at(caret == 0 ? 2 : w.edit->width() - 3, w.edit->height() / 2);
    // Matters for the input method, which inserts at the caret. A click or drop brings its own
    // position through the point computed above.
    w.edit->setCursorPosition(caret < 0 ? int(text.size()) : caret);
    BeepCounter beep;
    if (way == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(incoming);
        QApplication::sendEvent(w.edit, &commit);
    } else if (way == "middle click") {
        QGuiApplication::clipboard()->setText(incoming, QClipboard::Selection);
        QTest::mouseClick(w.edit, Qt::MiddleButton, {}, at);
    } else {
        // The drag events keep only a pointer to this data, so it must live until the drop has
        // been handled.
        QMimeData data;
        data.setText(incoming);
        // The events are sent by hand in the order of a real drag: enter, move, drop. All three
        // use the same point and data.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.edit, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w.edit, &drop);
    }
    QCOMPARE(w.edit->text(), expectedText);
    QCOMPARE(beep.count, beeps);
}

QTEST_MAIN(tst_NumEdit)
#include "tst_numedit.moc"
