// TCF_Global_Form7: its frame, the Enter rule, and the field flag routines.
#include "forms/C_Global_Form7.h"
#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/Beep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

using namespace platform::db;
Q_DECLARE_METATYPE(platform::db::ProviderFlags)

namespace {

// A form with one control of each kind, in tab order.
struct EnterForm : TCF_Global_Form7 {
    // The controls are children of the form, which deletes them, and their creation in declaration
    // order sets the tab chain. Moving one of these members changes which control Enter reaches
    // next.
    QLineEdit *edt1 = new QLineEdit(this);
    QComboBox *cb = new QComboBox(this);
    QCheckBox *chk = new QCheckBox(QStringLiteral("Opção"), this);
    QPlainTextEdit *memo = new QPlainTextEdit(this);
    TNumEdit *num = new TNumEdit(this);
    QTableView *grid = new QTableView(this);
    QLineEdit *last = new QLineEdit(this);
    // setModel does not take ownership, so the model stays a plain member. Two rows and three
    // columns are the least the grid tests need: row 1 with columns 0 to 2.
    QStandardItemModel model{2, 3};

    EnterForm()
    {
        // The object names are the keys of the Enter test: its rows name the start and target
        // controls, findChild looks up the start, and the focused widget's name is compared with
        // the target.
        edt1->setObjectName("edt1");
        cb->setObjectName("cb");
        cb->addItems({"a", "b"});
        chk->setObjectName("chk");
        memo->setObjectName("memo");
        num->setObjectName("num");
        grid->setObjectName("grid");
        grid->setModel(&model);
        last->setObjectName("last");
        // The column starts below the 37-pixel toolbar panel and steps by 26, so controls 22
        // pixels high keep a gap of 4: tops at 45, 71, 97, 123, 149 and 175.
        int top = 45;
        for (QWidget *w : {static_cast<QWidget *>(edt1), static_cast<QWidget *>(cb), static_cast<QWidget *>(chk),
                           static_cast<QWidget *>(memo), static_cast<QWidget *>(num), static_cast<QWidget *>(last)}) {
            w->setGeometry(10, top, 150, 22);
            top += 26;
        }
        grid->setGeometry(200, 45, 300, 120);
        // The grid is skipped by Tab here so that the chain of the other kinds stays simple.
        grid->setFocusPolicy(Qt::ClickFocus);
    }
};

// Gives the flag tests four Int32 fields and one row. The order A, B, C, D matters because
// setFlagKey reads the flags back by index.
ResultSet fourFields()
{
    ResultSet r;
    for (const char *name : {"A", "B", "C", "D"}) r.columns.append({QString::fromLatin1(name), FieldType::Int32});
    r.rows.append({1, 2, 3, 4});
    return r;
}

}  // namespace

// The window tests show a real form and send it keys, which needs an active window. The flag tests
// only build a form to call its routines on an in-memory ResultDataSet and never show it.
class tst_GlobalForm : public QObject {
    Q_OBJECT
private slots:
    void frame();
    void enterMovesToNextControl_data();
    void enterMovesToNextControl();
    void enterInGridMovesColumn_data();
    void enterInGridMovesColumn();
    void otherKeysPassUntouched();
    void setFlagKey_data();
    void setFlagKey();
    void setFlagField();
    void setFlagFieldUnknownName();
};

void tst_GlobalForm::frame()
{
    TCF_Global_Form7 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    QCOMPARE(form.size(), QSize(615, 335));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // not resizable
    QCOMPARE(form.Panel_ToolBar->geometry(), QRect(0, 0, 615, 37));
    QCOMPARE(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.ToolBar1->height(), 30);
    QCOMPARE(form.Panel_TopToolBar->height(), 5);
    // QRect::bottom() is top + height - 1, so the last pixel row of a 37-pixel panel starting at 0
    // is 36.
    QVERIFY(form.Bevel_Panel->geometry().bottom() <= 36);
    QCOMPARE(form.font().pointSize(), 8);
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // The distance is |dx| + |dy|, and 2 leaves room for integer rounding in both centres. The
    // frame rectangle is used so that window decorations count.
    QVERIFY((form.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
}

void tst_GlobalForm::enterMovesToNextControl_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("single-line edit") << "edt1" << "cb";
    QTest::newRow("combo box") << "cb" << "chk";
    QTest::newRow("check box") << "chk" << "memo";
    QTest::newRow("multi-line text") << "memo" << "num";
    // The grid lies between these two in creation order, but its click-only focus policy takes it
    // out of the chain.
    QTest::newRow("numeric edit") << "num" << "last";
    QTest::newRow("last wraps to first") << "last" << "edt1";
}

void tst_GlobalForm::enterMovesToNextControl()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    EnterForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A row whose name matches no object name gives a null pointer here, so the data rows and the
    // names set in EnterForm must change together.
    auto *start = form.findChild<QWidget *>(from);
    start->setFocus();
    QVERIFY(start->hasFocus());
    int beeps = 0;
    // The hook holds a reference to the local counter, so it must not outlive this function.
    // setBeepHook hands back the earlier hook for that purpose.
    const auto previous = platform::ui::setBeepHook([&] { ++beeps; });

    QTest::keyClick(start, Qt::Key_Return);

    // Restored before the checks, because a failing QCOMPARE returns at once and would leave a
    // hook that refers to a dead local.
    platform::ui::setBeepHook(previous);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    QCOMPARE(form.memo->toPlainText(), QString());  // never a line break
    QCOMPARE(beeps, 0);                              // the numeric edit never saw the key
    QVERIFY(form.isVisible());                       // Enter does not close the form
}

void tst_GlobalForm::enterInGridMovesColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    QTest::newRow("first to second") << 0 << 1;
    QTest::newRow("middle to last") << 1 << 2;
    // With three columns, column 2 is the last, so Enter goes round to column 0.
    QTest::newRow("last wraps to first") << 2 << 0;
}

void tst_GlobalForm::enterInGridMovesColumn()
{
    QFETCH(int, column);
    QFETCH(int, expected);
    EnterForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.grid->setFocus();
    // Row 1 is the last row, and the test expects it to stay current even when the column wraps,
    // so Enter never changes the row.
    form.grid->setCurrentIndex(form.model.index(1, column));
    // Created after the current cell is set, so that it counts only what the key causes.
    QSignalSpy activated(form.grid, &QAbstractItemView::activated);

    QTest::keyClick(form.grid, Qt::Key_Return);

    QVERIFY(form.grid->hasFocus());
    QCOMPARE(form.grid->currentIndex().row(), 1);
    QCOMPARE(form.grid->currentIndex().column(), expected);
    QCOMPARE(activated.count(), 1);  // the grid received the key as well
}

void tst_GlobalForm::otherKeysPassUntouched()
{
    EnterForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.memo->setFocus();
    QTest::keyClicks(form.memo, QStringLiteral("ab"));
    QTest::keyClick(form.memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(form.memo, Qt::Key_Escape);
    QVERIFY(form.memo->hasFocus());
    // Only the start of the text is compared, which leaves open whether Ctrl+Enter adds anything
    // after it.
    QVERIFY(form.memo->toPlainText().startsWith(QStringLiteral("ab")));
    QVERIFY(form.isVisible());  // Esc does not close a form of the library
}

void tst_GlobalForm::setFlagKey_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("expected");  // flags of A, B, C, D afterwards
    const int uw = pfInUpdate | pfInWhere, u = pfInUpdate, all = pfInUpdate | pfInWhere | pfInKey;
    const int cStart = pfInWhere | pfHidden;  // C starts without pfInUpdate and with a flag kept as is
    // Keys get exactly the three flags, so C also loses pfHidden, while B and D lose only
    // pfInWhere. The order of the names in the list does not matter.
    QTest::newRow("two keys") << QStringList{"C", "A"} << QList<int>{all, u, all, u};
    QTest::newRow("empty list: nothing changes") << QStringList{} << QList<int>{uw, uw, cStart, uw};
    // A list that is not empty takes pfInWhere from every field it does not match, even if it
    // matches none. C goes from pfInWhere | pfHidden to pfHidden and does not gain pfInUpdate.
    QTest::newRow("no such field") << QStringList{"X"} << QList<int>{u, u, pfHidden, u};
    QTest::newRow("names are case-sensitive") << QStringList{"a"} << QList<int>{u, u, pfHidden, u};
}

void tst_GlobalForm::setFlagKey()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, expected);
    ResultDataSet ds;
    ds.setResult(fourFields());
    ds.open();
    // Gives C a different start from its neighbours, so the rows can tell flags that are replaced
    // from flags that are merely adjusted.
    ds.fieldByName("C").setProviderFlags(ProviderFlags(pfInWhere | pfHidden));
    TCF_Global_Form7 form;
    form.SetFlagKey(&ds, keys);
    QList<int> flags;
    for (int i = 0; i < ds.fieldCount(); ++i) flags << int(ds.field(i).providerFlags());
    QCOMPARE(flags, expected);
}

void tst_GlobalForm::setFlagField()
{
    ResultDataSet ds;
    ds.setResult(fourFields());
    ds.open();
    // Set beforehand so that the later check proves SetFlagField clears the required mark of a
    // listed field.
    ds.fieldByName("B").setRequired(true);
    TCF_Global_Form7 form;
    // The given flags replace the old ones and are not merged: B goes from pfInUpdate | pfInWhere
    // to pfInKey alone.
    form.SetFlagField(&ds, {"B", "D"}, ProviderFlags(pfInKey));
    QCOMPARE(ds.fieldByName("B").providerFlags(), ProviderFlags(pfInKey));
    QCOMPARE(ds.fieldByName("D").providerFlags(), ProviderFlags(pfInKey));
    QVERIFY(!ds.fieldByName("B").required());
    QCOMPARE(ds.fieldByName("A").providerFlags(), ProviderFlags(pfInUpdate | pfInWhere));
}

void tst_GlobalForm::setFlagFieldUnknownName()
{
    ResultDataSet ds;
    ds.setResult(fourFields());
    ds.open();
    TCF_Global_Form7 form;
    // Names are handled in list order without rollback. A is already changed when X throws, and B,
    // which comes after X, is never reached.
    QVERIFY_THROWS_EXCEPTION(DbError, form.SetFlagField(&ds, {"A", "X", "B"}, ProviderFlags(pfInKey)));
    QCOMPARE(ds.fieldByName("A").providerFlags(), ProviderFlags(pfInKey));  // changed before the error
    QCOMPARE(ds.fieldByName("B").providerFlags(), ProviderFlags(pfInUpdate | pfInWhere));
}

QTEST_MAIN(tst_GlobalForm)
#include "tst_global_form.moc"
