// TF_PesquisaGlobal7Report on a small embedded ERP: pickers in single and multiple selection, the
// auto-accept, the situation filter, the ticks and the result list, the column rules, bad words and
// failures, and the reset of the parameters after every use.
#include "SearchFixture.h"
#include "support/ModalDriver.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "search/FilterHeader.h"
#include "search/PesquisaGridModel.h"
#include "platform/db/DataSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using Dialog = TF_PesquisaGlobal7Report;
using Result = std::optional<QStringList>;
// Registers the type with Qt's meta-type system, so that a Result can be a data column
// (addColumn<Result>) and be read back with QFETCH. Two values look alike but differ: Result()
// holds no list and stands for a cancelled or refused use, while Result(QStringList{}) is an
// accepted use that returned nothing.
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Has no SEL column, so it serves the single-selection tests. The quoted titles with accents also
// check that the dialog quotes a column name when it builds its WHERE clause.
const QString kProduto = QStringLiteral(
    "SELECT p.codigo_produto \"Código\", p.descricao \"Descrição\" FROM zelta_ven.produto p ORDER BY p.codigo_produto");
// The literal 0 named SEL is the column that carries the ticks. With it first, the grid has the
// box in column 0, the code in column 1 and the description in column 2; the helpers below count
// on those positions.
const QString kMarcaveis = QStringLiteral(
    "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");
// The ATIVO column brings up the situation panel. It takes part in the filter but is not offered
// among the search fields.
const QString kComSituacao = QStringLiteral(
    "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO, ATIVO FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");
// 81 rows, more than the grid shows at once: every pair of described products.
const QString kPares = QStringLiteral(
    "SELECT 0 SEL, a.CODIGO_PRODUTO * 100 + b.CODIGO_PRODUTO CODIGO, a.DESCRICAO || ' ' || b.DESCRICAO DESCRICAO "
    "FROM ZELTA_VEN.PRODUTO a CROSS JOIN ZELTA_VEN.PRODUTO b "
    "WHERE a.DESCRICAO IS NOT NULL AND b.DESCRICAO IS NOT NULL ORDER BY 2");
// Products in two groups, A (1 to 4) and B (5 and up), for the header filter.
const QString kAgrupados = QStringLiteral(
    "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO, CASE WHEN CODIGO_PRODUTO < 5 THEN 'A' ELSE 'B' END GRUPO "
    "FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");

// The texts of one grid column, in display order.
QStringList columnTexts(const QTableView *grid, int column)
{
    // Reads the grid's own model rather than the data set, so a sort or a header filter shows in
    // the order and number of the texts.
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r) texts << grid->model()->index(r, column).data().toString();
    return texts;
}

// Row where a code stands now, after any sort or filter. The code is looked for in column 1, so
// this works only for statements that start with SEL. Whole texts are compared, so "1" does not
// find "10". A code that is not shown gives -1, which makes an invalid model index.
int displayRowOf(Dialog *d, const QString &code)
{
    return int(columnTexts(d->cxGrid1, 1).indexOf(code));
}

// Ticks or unticks a row's box with the Space key, as a user does.
void toggle(Dialog *d, const QString &code)
{
    // The row is looked up again on each call, because a sort or a filter may have moved it since
    // the last action. The key then acts on the current cell, which here is the box itself.
    d->cxGrid1->setFocus();
    d->cxGrid1->setCurrentIndex(d->cxGrid1->model()->index(displayRowOf(d, code), 0));
    QTest::keyClick(d->cxGrid1, Qt::Key_Space);
}

// Replaces whatever word was left in the box and starts the search with Return. If the search
// leaves one row the dialog may accept it and close, so callers that go on using the grid pick
// words that find none or several.
void typeAndSearch(Dialog *d, const QString &word)
{
    QApplication::setActiveWindow(d);
    d->Word_Search->setText(word);
    QTest::keyClick(d->Word_Search, Qt::Key_Return);
}

// A statement of `columns` columns (SEL first when `withSel`) over two products.
QString statementWithColumns(int columns, bool withSel)
{
    // Each column takes its position as a suffix, which keeps the names distinct. For 3 columns
    // with SEL the list is "0 SEL, CODIGO_PRODUTO C1, CODIGO_PRODUTO C2"; without SEL the names
    // start at C0.
    QStringList list;
    // SEL counts towards `columns`: 11 with SEL means the tick column and ten others.
    if (withSel) list << QStringLiteral("0 SEL");
    while (list.size() < columns) list << QStringLiteral("CODIGO_PRODUTO C%1").arg(list.size());
    // Two products are selected on purpose: a single row would be accepted at opening, and the
    // dialog would not wait for the test's actions.
    return QStringLiteral("SELECT ") + list.join(QStringLiteral(", "))
           + QStringLiteral(" FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO IN (1, 2)");
}

// The values the header filter of a grid column offers, as listed in its drop-down list.
QStringList filterEntries(QWidget *popup)
{
    // A popup that is null or of another kind gives an empty list instead of a crash, so the
    // caller's comparison fails with a readable difference.
    QStringList entries;
    auto *list = qobject_cast<QListWidget *>(popup);
    for (int i = 0; list && i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
}

// Opens the header filter of the column titled `title` with a click on its button and picks `value`
// with the keyboard. Returns what the list offered.
QStringList filterBy(Dialog *d, const QString &title, const QString &value)
{
    // The column is found by its title and not by a fixed number, since single and multiple
    // selection place the same field in different columns.
    QHeaderView *header = d->cxGrid1->horizontalHeader();
    int column = -1;
    for (int c = 0; c < header->count(); ++c)
        if (d->cxGrid1->model()->headerData(c, Qt::Horizontal).toString() == title) column = c;
    // The cast is unchecked: it relies on the grid's horizontal header being a FilterHeader.
    const QRect button = static_cast<search::FilterHeader *>(header)->filterButtonRect(column);
    // A column without a filter button has no valid rectangle. Returning here avoids a click on
    // some other part of the header, which could sort a column.
    if (!button.isValid()) return {};
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    // The list has to be open as soon as the click returns, because the active popup is taken at
    // once, without waiting.
    QWidget *popup = QApplication::activePopupWidget();
    const QStringList entries = filterEntries(popup);
    auto *list = qobject_cast<QListWidget *>(popup);
    if (!list) return entries;
    // The match is on the whole text. Passing an empty value is a way to read the entries without
    // choosing: nothing matches, Escape closes the list and the filter stays as it was.
    const QList<QListWidgetItem *> found = list->findItems(value, Qt::MatchExactly);
    if (found.isEmpty()) {
        QTest::keyClick(list, Qt::Key_Escape);
        return entries;
    }
    list->setCurrentItem(found.first());
    // The entries were copied before this key, so nothing reads the list once Return has answered
    // it.
    QTest::keyClick(list, Qt::Key_Return);
    return entries;
}

// Runs the user's actions in the dialog: "tick:N" (Space with the check cell current), "space:N"
// (Space with the description cell current), "all", "none", "invert", "search:WORD", "sort",
// "filter:TITLE=VALUE", "dblclick:N", "ok", "cancel", "esc", "enter".
void act(Dialog *d, const QString &actions)
{
    // Keyboard actions depend on the focus, and "enter" goes to whichever widget has it, so the
    // dialog must be the active window first. Actions that close the dialog belong at the end of
    // the sequence. An unknown word matches no branch and does nothing.
    QApplication::setActiveWindow(d);
    // Spaces separate the actions, so a code, word or filter value cannot contain one:
    // "filter:DESCRICAO=PICANHA 100%" would be cut into two actions.
    for (const QString &action : actions.split(' ', Qt::SkipEmptyParts)) {
        // Takes everything after the first colon. "filter:GRUPO=B" leaves "GRUPO=B", which is
        // split again at the equals sign into title and value; "ok" leaves an empty text.
        const QString code = action.section(':', 1);
        if (action.startsWith("tick:")) toggle(d, code);
        else if (action.startsWith("space:")) {
            // Same steps as toggle(), but with the description cell current, to show that Space
            // ticks the row from a cell that has no box.
            d->cxGrid1->setFocus();
            d->cxGrid1->setCurrentIndex(d->cxGrid1->model()->index(displayRowOf(d, code), 2));
            QTest::keyClick(d->cxGrid1, Qt::Key_Space);
        } else if (action == "all") d->b_SelecionarTodos->click();
        else if (action == "none") d->b_DesmarcarTodos->click();
        else if (action == "invert") d->b_InverterSelecao->click();
        else if (action.startsWith("search:")) typeAndSearch(d, code);
        else if (action.startsWith("filter:")) filterBy(d, code.section('=', 0, 0), code.section('=', 1));
        else if (action == "ok") d->B_OK->click();
        else if (action == "cancel") d->B_Cancela->click();
        else if (action == "esc") QTest::keyClick(d->cxGrid1, Qt::Key_Escape);
        else if (action == "enter") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (action == "sort") {
            // Two clicks on the DESCRICAO title: descending order in the grid.
            QHeaderView *header = d->cxGrid1->horizontalHeader();
            // Five pixels inside the left edge of the section, to hit the title and not the filter
            // button. The position is relative to the viewport, so it also holds when the grid is
            // scrolled sideways.
            const QPoint at(header->sectionViewportPosition(2) + 5, 5);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        } else if (action.startsWith("dblclick:")) {
            // The rectangle is where the cell stands on screen. Nothing scrolls to it, so the row
            // must already be in view for the clicks to land on it.
            const QRect cell = d->cxGrid1->visualRect(d->cxGrid1->model()->index(displayRowOf(d, code), 2));
            // A plain click comes first, so that the row is already the current one when the
            // double-click arrives.
            QTest::mouseClick(d->cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(d->cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        }
    }
}

// Tells whether the parameters are back at their defaults. The dialog object is kept between uses,
// so a value left behind would leak into the next picker.
bool isReset(const TParametrosPesquisa &p)
{
    // A new object supplies the default statement, while the other defaults are spelled out: a
    // changed default field or operator then fails here instead of being compared with itself.
    const TParametrosPesquisa reset;
    return p.Sql == reset.Sql && p.ResultField == 1 && p.DefaultField == 2 && p.DefaultOperator == 3
           && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch && !p.utilizaMultiplasSelecao;
}

}  // namespace

// QtTest calls init() before and cleanup() after each test, and once per data row for tests with a
// _data function. No row therefore sees the ticks, words or sorts of another; tests about a second
// use open the same dialog twice within one function.
class tst_PesquisaGlobal7Report : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void productPicker();
    void oneRowAcceptedAtOpening_data();
    void oneRowAcceptedAtOpening();
    void oneRowAcceptedAfterSearch();
    void multipleSelectionResult_data();
    void multipleSelectionResult();
    void tickWithTheMouse();
    void situationFilter();
    void situationTickNeverAccepts();
    void situationTickLeavesFirstRowCurrent_data();
    void situationTickLeavesFirstRowCurrent();
    void tabLeavesTheGrid();
    void eachUseOpensInItsOwnOrder_data();
    void eachUseOpensInItsOwnOrder();
    void currentRowStaysInView_data();
    void currentRowStaysInView();
    void headerFilter_data();
    void headerFilter();
    void headerFilterOffersDistinctValues();
    void singleSelectionReturnsTheRowShown_data();
    void singleSelectionReturnsTheRowShown();
    void stretchGivesWidthByContent();
    void rowColours();
    void columnLimit_data();
    void columnLimit();
    void bestFitOrStretch_data();
    void bestFitOrStretch();
    void secondUseShowsAllColumns();
    void openingFetchesOnlyTheSearchedRows();
    void widthsMeasuredOncePerOpening();
    void wordNeverBecomesStatementText_data();
    void wordNeverBecomesStatementText();
    void failingStatementAtOpening();
    void failingSearchLeavesDialogUsable();

private:
    // An empty function means that the dialog is expected to finish without the user doing
    // anything.
    Result run(const std::function<void(Dialog *)> &action);
    // These three are created in init() and deleted in cleanup(), once per test or data row.
    SearchFixture *fixture = nullptr;
    Dialog *dialog = nullptr;
    testsupport::ModalDriver *driver = nullptr;
};

void tst_PesquisaGlobal7Report::init()
{
    // The database comes first because the dialog runs its statements on it; cleanup() deletes in
    // the opposite order.
    fixture = new SearchFixture;
    dialog = new Dialog;
    driver = new testsupport::ModalDriver;
}

void tst_PesquisaGlobal7Report::cleanup()
{
    // Makes a window or message that no test announced count as a failure of the test in which it
    // appeared. It has to be read before the driver is deleted.
    QVERIFY2(driver->unexpected().isEmpty(), qPrintable(driver->unexpected().join('\n')));
    delete driver;
    delete dialog;
    delete fixture;
}

// Opens the dialog with the parameters already set and runs `action` in it once it shows.
Result tst_PesquisaGlobal7Report::run(const std::function<void(Dialog *)> &action)
{
    // The action is registered before Open(), because Open() returns only when the dialog is done:
    // after that there would be nothing left to act on.
    if (action) driver->expect<Dialog>(action);
    const Result result = dialog->Open();
    // This is only a warning. The test fails through its own comparisons, whose variables still
    // hold their starting values if the action did not run.
    if (action && !driver->allHandled()) qWarning("the dialog did not show");
    return result;
}

void tst_PesquisaGlobal7Report::productPicker()
{
    dialog->parametrosPesquisa.Sql = kProduto;
    // The variables start with values that the checks below would reject, so a dialog that did not
    // show cannot pass as one with its panels hidden.
    QStringList columns, lines, titles;
    QString preselected, mode;
    bool checksShown = true, bottomShown = true, situationShown = true;
    // State is collected inside the action and compared after it. A failing QCOMPARE only returns
    // from the function it stands in, so within the lambda it would leave the dialog open with
    // nobody to close it.
    const Result result = run([&](Dialog *d) {
        for (int i = 0; i < d->ComboBox1->count(); ++i) columns << d->ComboBox1->itemText(i);
        preselected = d->ComboBox1->currentText();
        mode = d->ComboBox2->currentText();
        lines = d->query->sql();
        // Hidden columns are skipped because the grid keeps a column for the situation even when
        // the statement has none.
        for (int c = 0; c < d->cxGrid1->model()->columnCount(); ++c)
            if (!d->cxGrid1->isColumnHidden(c)) titles << d->cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
        checksShown = d->DataSource1->flags(d->DataSource1->index(0, 0)).testFlag(Qt::ItemIsUserCheckable);
        bottomShown = d->pnlMultiplasSelecao->isVisible();
        situationShown = d->pnlAtivo->isVisible();
        // The first row is current at opening, so two steps down go from code 1 to 2 and then 3,
        // the value expected as the result.
        QTest::keyClick(d->cxGrid1, Qt::Key_Down);
        QTest::keyClick(d->cxGrid1, Qt::Key_Down);
        d->B_OK->click();
    });
    QCOMPARE(result, Result(QStringList{"3"}));
    QCOMPARE(columns, (QStringList{"Código", "Descrição"}));
    QCOMPARE(titles, columns);
    // The default field is 2, counted from 1, which selects the second entry of the list.
    QCOMPARE(preselected, QStringLiteral("Descrição"));
    QCOMPARE(mode, QStringLiteral("Contendo"));
    // The condition is there even with no word typed, and the word itself appears only as the
    // parameter :PALAVRA_PESQUISA. The statement of the caller stays whole inside the parentheses,
    // on a line of its own.
    QCOMPARE(lines, (QStringList{"SELECT T.*  FROM (", kProduto, ") T ", "/* Clausula WHERE */",
                                 "WHERE Upper(\"Descrição\") LIKE :PALAVRA_PESQUISA", "/* Clausula ORDER BY */"}));
    QVERIFY(!checksShown);
    QVERIFY(!bottomShown);
    QVERIFY(!situationShown);
    QVERIFY(isReset(dialog->parametrosPesquisa));
}

void tst_PesquisaGlobal7Report::oneRowAcceptedAtOpening_data()
{
    // Both rows select product 5 alone. In multiple selection the row is returned although its box
    // was never ticked, since there is no other row to choose from.
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("sql");
    QTest::newRow("single selection") << false
        << "SELECT CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 5";
    QTest::newRow("multiple selection, nothing ticked") << true
        << "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO = 5";
}

void tst_PesquisaGlobal7Report::oneRowAcceptedAtOpening()
{
    QFETCH(bool, multiple);
    QFETCH(QString, sql);
    dialog->parametrosPesquisa.Sql = sql;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    // No action is passed: the dialog must accept the row by itself and return.
    QCOMPARE(run(nullptr), Result(QStringList{"5"}));
    QVERIFY(isReset(dialog->parametrosPesquisa));
}

void tst_PesquisaGlobal7Report::oneRowAcceptedAfterSearch()
{
    dialog->parametrosPesquisa.Sql = kMarcaveis;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.DefaultField = 2;  // DESCRICAO (SEL is not in the list)
    // There is no "ok" here, as the search itself must close the dialog once it finds a single
    // row. The word is in lower case while the condition compares upper-case text, so this also
    // covers the case conversion.
    const Result result = run([](Dialog *d) { typeAndSearch(d, QStringLiteral("fraldinha")); });
    QCOMPARE(result, Result(QStringList{"5"}));
}

void tst_PesquisaGlobal7Report::multipleSelectionResult_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<Result>("expected");
    // Nine codes, although the table has ten products: one has no description, and a LIKE on a
    // null description does not select its row.
    const QStringList every{"1", "2", "3", "4", "5", "6", "7", "8", "10"};
    // An accepted dialog with no ticks gives an empty list, unlike "cancel" and "escape" below,
    // which give no list at all.
    QTest::newRow("nothing ticked: empty list") << "ok" << Result(QStringList{});
    // The ticks are made in the order 4, 2 and come back as 2, 4: the result follows the rows, not
    // the order of the clicks.
    QTest::newRow("two ticked") << "tick:4 tick:2 ok" << Result(QStringList{"2", "4"});
    QTest::newRow("statement order, not grid order") << "sort tick:4 tick:2 ok" << Result(QStringList{"2", "4"});
    QTest::newRow("tick and untick") << "tick:4 tick:2 tick:4 ok" << Result(QStringList{"2"});
    // There is no "ok": the double-click accepts the dialog, and its row joins the one ticked
    // before.
    QTest::newRow("double-click adds its row") << "tick:2 dblclick:6" << Result(QStringList{"2", "6"});
    QTest::newRow("select all") << "all ok" << Result(every);
    QTest::newRow("select none") << "all none ok" << Result(QStringList{});
    QTest::newRow("invert twice gives the ticks back") << "tick:3 invert invert ok" << Result(QStringList{"3"});
    QTest::newRow("invert") << "tick:3 invert ok"
        << Result(QStringList{"1", "2", "4", "5", "6", "7", "8", "10"});
    // The word "in" leaves products 5, 6 and 8, such as FRALDINHA and MAMINHA, and the button
    // ticks just these.
    QTest::newRow("select all after a search") << "search:in all ok" << Result(QStringList{"5", "6", "8"});
    QTest::newRow("Space on the description ticks") << "space:4 space:2 ok" << Result(QStringList{"2", "4"});
    QTest::newRow("Space on the description unticks") << "space:4 space:2 space:4 ok" << Result(QStringList{"2"});
    QTest::newRow("cancel") << "tick:2 cancel" << Result();
    QTest::newRow("escape") << "esc" << Result();
}

void tst_PesquisaGlobal7Report::multipleSelectionResult()
{
    QFETCH(QString, actions);
    QFETCH(Result, expected);
    dialog->parametrosPesquisa.Sql = kMarcaveis;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    int currentCode = -1;
    QString firstAfterSort;
    const Result result = run([&](Dialog *d) {
        // The actions are passed to act() one at a time, so that the grid can be looked at between
        // them while the dialog is still open.
        for (const QString &action : actions.split(' ')) {
            act(d, action);
            if (action == "sort") firstAfterSort = columnTexts(d->cxGrid1, 2).first();
            if (action.startsWith("tick:") || action == "all" || action == "invert")
                currentCode = d->cdsMain->field(1).asInteger();  // the current row is kept
        }
    });
    QCOMPARE(result, expected);
    QVERIFY(isReset(dialog->parametrosPesquisa));
    // Inverting goes through the other rows too; the check shows that the data set returns to
    // product 3 afterwards, the row the user was on.
    if (actions.startsWith("tick:3 invert")) QCOMPARE(currentCode, 3);
    // This is the last description in alphabetical order, so finding it first proves that the grid
    // really was in descending order when the result kept the statement's order.
    if (actions.contains("sort")) QCOMPARE(firstAfterSort, QStringLiteral("PICANHA 100%"));
}

void tst_PesquisaGlobal7Report::tickWithTheMouse()
{
    dialog->parametrosPesquisa.Sql = kMarcaveis;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QString title;
    int checkWidth = 0;
    const Result result = run([&](Dialog *d) {
        title = d->cxGrid1->model()->headerData(0, Qt::Horizontal).toString();
        checkWidth = d->cxGrid1->columnWidth(0);
        // The row is found by code, but the box takes only part of the cell, so the exact spot is
        // asked of the style below.
        const QRect cell = d->cxGrid1->visualRect(d->cxGrid1->model()->index(displayRowOf(d, "7"), 0));
        // The box is drawn at the start of the cell; click where it is.
        QStyleOptionViewItem option;
        option.initFrom(d->cxGrid1);
        option.rect = cell;
        // The style lays out a box only when the option says that the item has one; without this
        // flag there would be no useful rectangle to click.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = d->cxGrid1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, d->cxGrid1);
        QTest::mouseClick(d->cxGrid1->viewport(), Qt::LeftButton, {}, box.center());
        d->B_OK->click();
    });
    // Only the click on the box ticked the row: the test neither sets the current cell nor presses
    // a key.
    QCOMPARE(result, Result(QStringList{"7"}));
    QCOMPARE(title, QString());
    QCOMPARE(checkWidth, 41);
}

void tst_PesquisaGlobal7Report::situationFilter()
{
    dialog->parametrosPesquisa.Sql = kComSituacao;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // The situation boxes go through active only, both, inactive only and neither. The rows and
    // the last line of the statement are noted at each step to be compared at the end.
    QStringList atOpening, bothTicked, inactiveOnly, afterMessage;
    QString lastAtOpening, lastBoth, lastInactive, message;
    QStringList linesBeforeMessage, linesAfterMessage, columns;
    bool inativosAfterMessage = true, panelShown = false;
    driver->expect<Dialog>([&](Dialog *d) {
        panelShown = d->pnlAtivo->isVisible();
        for (int i = 0; i < d->ComboBox1->count(); ++i) columns << d->ComboBox1->itemText(i);
        atOpening = columnTexts(d->cxGrid1, 1);
        lastAtOpening = d->query->sql().last();
        // Ativos is already ticked at opening, so this click leaves both ticked.
        QTest::mouseClick(d->chkInativos, Qt::LeftButton);
        bothTicked = columnTexts(d->cxGrid1, 1);
        lastBoth = d->query->sql().last();
        // Unticks Ativos, which leaves only the inactive products.
        QTest::mouseClick(d->chkAtivos, Qt::LeftButton);
        inactiveOnly = columnTexts(d->cxGrid1, 1);
        lastInactive = d->query->sql().last();
        // Taken just before the refused click, to show afterwards that the click did not touch the
        // statement.
        linesBeforeMessage = d->query->sql();
        QTest::mouseClick(d->chkInativos, Qt::LeftButton);  // neither ticked: the message
        inativosAfterMessage = d->chkInativos->isChecked();
        afterMessage = columnTexts(d->cxGrid1, 1);
        linesAfterMessage = d->query->sql();
        d->B_Cancela->click();
    });
    // The message comes up while the action above is still running, so it too must be announced
    // before Open().
    driver->expectMessage(&message);
    QCOMPARE(dialog->Open(), Result());

    QVERIFY(driver->allHandled());
    QVERIFY(panelShown);
    QCOMPARE(columns, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    QCOMPARE(atOpening, (QStringList{"1", "2", "3", "5", "7", "8", "10"}));
    // The condition is added as the last line of the statement. With both boxes ticked there is
    // nothing to restrict and that line is empty, as checked below.
    QCOMPARE(lastAtOpening, QStringLiteral(" AND ATIVO = 1 "));
    QCOMPARE(bothTicked, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "10"}));
    QCOMPARE(lastBoth, QString());
    QCOMPARE(inactiveOnly, (QStringList{"4", "6"}));
    QCOMPARE(lastInactive, QStringLiteral(" AND ATIVO = 0 "));
    QCOMPARE(message, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    // The box stays unticked after the message. What is kept is the listing: the rows and the
    // statement are those of the last accepted choice, here products 4 and 6.
    QVERIFY(!inativosAfterMessage);
    QCOMPARE(afterMessage, inactiveOnly);
    QCOMPARE(linesAfterMessage, linesBeforeMessage);
    QVERIFY(isReset(dialog->parametrosPesquisa));
}

void tst_PesquisaGlobal7Report::situationTickNeverAccepts()
{
    // The word is left from a previous use; the first search (active only) finds nothing.
    dialog->Word_Search->setText(QStringLiteral("costela"));
    // The word COSTELA names product 4, which is inactive. The first listing is therefore empty,
    // and ticking Inativos brings up exactly one row.
    dialog->parametrosPesquisa.Sql = kComSituacao;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    int rowsAtOpening = -1, rowsAfterTick = -1;
    bool openAfterTick = false;
    const Result result = run([&](Dialog *d) {
        rowsAtOpening = d->cxGrid1->model()->rowCount();
        QTest::mouseClick(d->chkInativos, Qt::LeftButton);
        rowsAfterTick = d->cxGrid1->model()->rowCount();
        // One row after a typed search would close the dialog. After a click on a situation box it
        // must stay open, as the user may still be choosing the filter.
        openAfterTick = d->isVisible();
        d->B_OK->click();
    });
    QCOMPARE(rowsAtOpening, 0);
    QCOMPARE(rowsAfterTick, 1);
    QVERIFY(openAfterTick);
    QCOMPARE(result, Result(QStringList{"4"}));  // one row: its value, ticked or not
}

void tst_PesquisaGlobal7Report::situationTickLeavesFirstRowCurrent_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("firstCode");  // the row current after the last situation click
    QTest::addColumn<Result>("expected");
    // With both situations shown the list starts at product 1. In the rows below, the second click
    // removes the active ones and the list starts at product 4.
    QTest::newRow("single, Inativos ticked, Enter") << false << "inativos enter" << "1" << Result(QStringList{"1"});
    QTest::newRow("single, inactive only, Enter") << false << "inativos ativos enter" << "4" << Result(QStringList{"4"});
    QTest::newRow("multiple, Space ticks the first row") << true << "inativos ativos space ok" << "4"
        << Result(QStringList{"4"});
}

// A click on a situation box runs the search again: the first row is then the current one, in the
// grid (highlighted, with the row triangle) as in the data set, so Enter and Space act on the row seen.
void tst_PesquisaGlobal7Report::situationTickLeavesFirstRowCurrent()
{
    QFETCH(bool, multiple);
    QFETCH(QString, actions);
    QFETCH(QString, firstCode);
    QFETCH(Result, expected);
    // The single-selection statement has the same fields without SEL, which moves the code from
    // column 1 to column 0.
    dialog->parametrosPesquisa.Sql = multiple ? kComSituacao
        : QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO, ATIVO FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    const int codeColumn = multiple ? 1 : 0;
    QString current;
    bool highlighted = false;
    const Result result = run([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        for (const QString &action : actions.split(' ')) {
            // Space is sent to the grid without choosing a cell first, unlike act()'s "space:N",
            // so it acts on the row that the search left current. Choosing one here would hide the
            // very thing under test.
            if (action == "inativos") QTest::mouseClick(d->chkInativos, Qt::LeftButton);
            else if (action == "ativos") QTest::mouseClick(d->chkAtivos, Qt::LeftButton);
            else if (action == "space") QTest::keyClick(d->cxGrid1, Qt::Key_Space);
            else act(d, action);
            if (action == "ativos" || action == "inativos") {
                const QModelIndex index = d->cxGrid1->currentIndex();
                // Whatever column is current, the sibling in the code column tells which row it
                // is.
                current = index.sibling(index.row(), codeColumn).data().toString();
                // The current index and the selection are separate in Qt: a row can be current
                // without being highlighted, so both are checked.
                highlighted = index.isValid() && d->cxGrid1->selectionModel()->isRowSelected(index.row(), {});
            }
        }
    });
    QCOMPARE(current, firstCode);
    QVERIFY(highlighted);
    QCOMPARE(result, expected);
}

void tst_PesquisaGlobal7Report::tabLeavesTheGrid()
{
    dialog->parametrosPesquisa.Sql = kMarcaveis;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QWidget *afterTab = nullptr;
    QModelIndex before, after;
    run([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        d->cxGrid1->setFocus();
        // A cell away from the edges is used, so that a Tab that moved between cells, as a table
        // view does by default, would show as a changed index.
        d->cxGrid1->setCurrentIndex(d->cxGrid1->model()->index(2, 1));
        before = d->cxGrid1->currentIndex();
        QTest::keyClick(d->cxGrid1, Qt::Key_Tab);
        afterTab = QApplication::focusWidget();
        after = d->cxGrid1->currentIndex();
        d->B_Cancela->click();
    });
    // The focus must have gone to another widget; the pointer is only compared, never used.
    QVERIFY(afterTab && afterTab != dialog->cxGrid1);
    QCOMPARE(after, before);
}

// A title clicked in one use sorts that use only: the next opens in its statement's own order, with
// no title marked as sorted, whether it is the same picker again or another one.
void tst_PesquisaGlobal7Report::eachUseOpensInItsOwnOrder_data()
{
    QTest::addColumn<QString>("firstSql");
    QTest::addColumn<QString>("firstActions");
    QTest::addColumn<QString>("secondSql");
    QTest::addColumn<bool>("secondMultiple");
    QTest::addColumn<QStringList>("codes");  // the second use's rows, in the grid's order
    const QStringList byCode{"1", "2", "3", "4", "5", "6", "7", "8", "10"};
    QTest::newRow("another picker after a sorted title") << kMarcaveis << "sort cancel" << kProduto << false << byCode;
    QTest::newRow("the same picker again") << kMarcaveis << "sort cancel" << kMarcaveis << true << byCode;
    QTest::newRow("after OK") << kMarcaveis << "sort tick:3 ok" << kMarcaveis << true << byCode;
    // This statement's own order is by description.
    QTest::newRow("a statement in another order") << kMarcaveis << "sort cancel"
        << "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO ORDER BY DESCRICAO" << true
        << QStringList{"1", "2", "3", "4", "5", "6", "10", "8", "7"};
}

void tst_PesquisaGlobal7Report::eachUseOpensInItsOwnOrder()
{
    QFETCH(QString, firstSql);
    QFETCH(QString, firstActions);
    QFETCH(QString, secondSql);
    QFETCH(bool, secondMultiple);
    QFETCH(QStringList, codes);
    dialog->parametrosPesquisa.Sql = firstSql;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QStringList sortedFirst;
    run([&](Dialog *d) {
        // The last action closes the dialog, so the order is read just before it: "sort tick:3 ok"
        // runs "sort tick:3", reads the codes and then runs "ok".
        const QStringList steps = firstActions.split(' ');
        act(d, steps.mid(0, steps.size() - 1).join(' '));
        sortedFirst = columnTexts(d->cxGrid1, 1);
        act(d, steps.last());
    });
    // Without this check the test would also pass if the first sort had done nothing, since there
    // would be no order to carry over.
    QCOMPARE(sortedFirst.first(), QStringLiteral("7"));  // the first use was sorted: PICANHA 100% first

    // The parameters are set again in full because the first use put them back to their defaults
    // on closing.
    dialog->parametrosPesquisa.Sql = secondSql;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = secondMultiple;
    QStringList shown;
    int sortedBy = 0;
    QString current;
    const int codeColumn = secondMultiple ? 1 : 0;  // the check column comes first
    run([&](Dialog *d) {
        shown = columnTexts(d->cxGrid1, codeColumn);
        sortedBy = d->cxGrid1->horizontalHeader()->sortIndicatorSection();
        const QModelIndex index = d->cxGrid1->currentIndex();
        current = index.sibling(index.row(), codeColumn).data().toString();
        d->B_Cancela->click();
    });
    QCOMPARE(shown, codes);
    // Qt gives -1 when no section carries the sort mark.
    QCOMPARE(sortedBy, -1);
    QCOMPARE(current, codes.first());
}

// The current row is the one Enter and Space act on: when the rows are sorted again it stays current
// and in sight, highlighted.
void tst_PesquisaGlobal7Report::currentRowStaysInView_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("code");  // the row current at the end
    // Codes are made of two products, 100 times the first plus the second: 101 is product 1 with
    // itself and the first row listed, 508 is product 5 with product 8.
    QTest::newRow("title sorted") << "sort" << "101";
    QTest::newRow("a row further down, then sorted") << "pick:508 sort" << "508";
    // One click sorts the codes upwards, which is how they already stand; the second turns the
    // order round and sends 101 from the first row to the last.
    QTest::newRow("codes sorted the other way") << "codes codes" << "101";
}

void tst_PesquisaGlobal7Report::currentRowStaysInView()
{
    QFETCH(QString, actions);
    QFETCH(QString, code);
    // The list must be longer than the grid, otherwise every row would be in view wherever the
    // sort put it and the test would prove nothing.
    dialog->parametrosPesquisa.Sql = kPares;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QString current;
    bool moved = false, inView = false, highlighted = false;
    run([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        // The order before the actions, used below to tell whether the current row has changed
        // place.
        const QStringList before = columnTexts(d->cxGrid1, 1);
        QHeaderView *header = d->cxGrid1->horizontalHeader();
        for (const QString &action : actions.split(' ')) {
            if (action.startsWith("pick:")) {
                d->cxGrid1->setFocus();
                d->cxGrid1->setCurrentIndex(d->cxGrid1->model()->index(displayRowOf(d, action.mid(5)), 1));
            } else if (action == "codes") {  // a click on the code's title
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
            } else {
                act(d, action);
            }
        }
        const QModelIndex index = d->cxGrid1->currentIndex();
        current = index.sibling(index.row(), 1).data().toString();
        moved = before.indexOf(current) != index.row();
        highlighted = d->cxGrid1->selectionModel()->isRowSelected(index.row(), {});
        // Once the grid has placed the rows anew.
        inView = QTest::qWaitFor([&] {
            // The current index and its rectangle are taken anew on each try, since the view may
            // place the rows some time after the sort. After two seconds without success the flag
            // stays false.
            return d->cxGrid1->viewport()->rect().contains(d->cxGrid1->visualRect(d->cxGrid1->currentIndex()));
        }, 2000);
        d->B_Cancela->click();
    });
    QCOMPARE(current, code);
    QVERIFY(moved);  // the sort took it away from where it stood
    QVERIFY(highlighted);
    QVERIFY(inView);
}

void tst_PesquisaGlobal7Report::headerFilter_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QStringList>("shown");  // codes shown at the end
    QTest::addColumn<Result>("expected");
    const QStringList all{"1", "2", "3", "4", "5", "6", "7", "8", "10"};
    const QStringList groupB{"5", "6", "7", "8", "10"};
    // The filter is put on first, so the button ticks only the five rows of group B.
    QTest::newRow("filter, select all") << "filter:GRUPO=B all ok" << groupB << Result(groupB);
    // Product 2 is in group A and hidden when "all" runs; its tick is neither lost nor left out of
    // the result.
    QTest::newRow("ticks outside the filter are kept") << "tick:2 filter:GRUPO=B all ok" << groupB
        << Result(QStringList{"2", "5", "6", "7", "8", "10"});
    // All nine are ticked, then the button clears 1 to 4 while B is hidden, so the result is group
    // B although none of its rows is shown.
    QTest::newRow("none acts on shown rows") << "all filter:GRUPO=A none ok" << QStringList{"1", "2", "3", "4"}
        << Result(groupB);
    // Products 5 and 1 are ticked. Within B the invert clears 5 and ticks 6, 7, 8 and 10; product
    // 1 is hidden at that moment and keeps its tick.
    QTest::newRow("invert acts on shown rows") << "tick:5 tick:1 filter:GRUPO=B invert filter:GRUPO=(Todos) ok" << all
        << Result(QStringList{"1", "6", "7", "8", "10"});
    QTest::newRow("(Todos) shows every row") << "filter:GRUPO=A filter:GRUPO=(Todos) ok" << all << Result(QStringList{});
    QTest::newRow("filter and sort") << "filter:GRUPO=B sort space:8 ok" << QStringList{"7", "8", "10", "6", "5"}
        << Result(QStringList{"8"});
    // The filter outlives the search: the rows found in group B stay hidden and are not ticked by
    // "all".
    QTest::newRow("filter and search") << "filter:GRUPO=A search:a all ok" << QStringList{"1", "2", "3", "4"}
        << Result(QStringList{"1", "2", "3", "4"});
    // One row remains in sight, but through the filters and not through a search, so it is not
    // accepted for the user: with nothing ticked the result is an empty list.
    QTest::newRow("two columns") << "filter:GRUPO=B filter:DESCRICAO=MAMINHA enter" << QStringList{"6"}
        << Result(QStringList{});
    QTest::newRow("Enter after a filter returns ticks") << "tick:6 filter:GRUPO=A enter" << QStringList{"1", "2", "3", "4"}
        << Result(QStringList{"6"});
}

// The header filter limits the rows shown; the three buttons act on those; the result is built from
// every ticked row of the result, in its order.
void tst_PesquisaGlobal7Report::headerFilter()
{
    QFETCH(QString, actions);
    QFETCH(QStringList, shown);
    QFETCH(Result, expected);
    dialog->parametrosPesquisa.Sql = kAgrupados;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QStringList codes;
    QString current;
    const Result result = run([&](Dialog *d) {
        // As in the test of two uses, the last step closes the dialog and is run after the grid
        // has been read.
        const QStringList steps = actions.split(' ');
        act(d, steps.mid(0, steps.size() - 1).join(' '));
        codes = columnTexts(d->cxGrid1, 1);
        const QModelIndex index = d->cxGrid1->currentIndex();
        current = index.sibling(index.row(), 1).data().toString();
        act(d, steps.last());
    });
    QCOMPARE(codes, shown);
    QVERIFY(shown.contains(current));  // the current row is one of those shown
    QCOMPARE(result, expected);
}

void tst_PesquisaGlobal7Report::headerFilterOffersDistinctValues()
{
    dialog->parametrosPesquisa.Sql = kAgrupados;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QStringList groups, descriptions, codesInB, checkColumn;
    bool sortsBesideTheButton = false;
    run([&](Dialog *d) {
        // Does two things: returns the values offered while no filter was on, and then leaves the
        // grid filtered to group B for the calls that follow.
        groups = filterBy(d, "GRUPO", "B");
        // The empty value matches no entry, so the list is read and closed without setting a
        // filter.
        codesInB = filterBy(d, "CODIGO_PRODUTO", "");  // only the values the other filters leave
        descriptions = filterBy(d, "DESCRICAO", "");
        // The title beside the button still sorts.
        QHeaderView *header = d->cxGrid1->horizontalHeader();
        const QPoint title(header->sectionViewportPosition(1) + 5, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        // The list is in descending number order. As texts, "8" would come first and "10" last, so
        // this also shows that codes are compared as numbers.
        sortsBesideTheButton = columnTexts(d->cxGrid1, 1) == QStringList{"10", "8", "7", "6", "5"};
        checkColumn << (static_cast<search::FilterHeader *>(header)->filterButtonRect(0).isValid() ? "button" : "");
        d->B_Cancela->click();
    });
    QCOMPARE(groups, (QStringList{"(Todos)", "A", "B"}));
    QCOMPARE(codesInB, (QStringList{"(Todos)", "5", "6", "7", "8", "10"}));  // numbers in number order
    QCOMPARE(descriptions.first(), QStringLiteral("(Todos)"));
    QCOMPARE(descriptions.size(), 6);
    QVERIFY(sortsBesideTheButton);
    QCOMPARE(checkColumn, QStringList{""});  // the check column has no filter
}

void tst_PesquisaGlobal7Report::singleSelectionReturnsTheRowShown_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<Result>("expected");
    // The filter leaves one row in sight but does not accept it; Enter does, and returns the code
    // of that row, not of the first row of the result set.
    QTest::newRow("filtered to one row") << "filter:Descrição=COSTELA enter" << Result(QStringList{"4"});
    // The filter stays for the next search, which finds rows that it hides: none is current.
    QTest::newRow("every row hidden") << "filter:Descrição=ACÉM search:co enter" << Result(QStringList{""});
}

void tst_PesquisaGlobal7Report::singleSelectionReturnsTheRowShown()
{
    QFETCH(QString, actions);
    QFETCH(Result, expected);
    dialog->parametrosPesquisa.Sql = kProduto;
    // With every row hidden, the expected result is a list holding one empty text. This is not the
    // empty list of multiple selection, nor the missing result of a cancelled dialog.
    QCOMPARE(run([&](Dialog *d) { act(d, actions); }), expected);
}

// The destination picker's layout: a three-letter code and a description. Stretched over the grid,
// each column gets room in proportion to its content, so the description is not cut.
void tst_PesquisaGlobal7Report::stretchGivesWidthByContent()
{
    dialog->parametrosPesquisa.Sql = QStringLiteral(
        "SELECT 0 SEL, SUBSTR(PAIS, 1, 3) \"Destino\", NOME || ' - ' || CIDADE || ' - ' || PAIS \"Descrição\", ATIVO "
        "FROM ZELTA_VEN.DESTINO ORDER BY 2");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    int code = 0, description = 0, codeContent = 0, descriptionContent = 0, room = 0, filled = 0, filledWider = 0,
        roomWider = 0;
    run([&](Dialog *d) {
        // Shows active and inactive destinations together, so the widths are compared on the
        // complete list.
        QTest::mouseClick(d->chkInativos, Qt::LeftButton);
        QHeaderView *header = d->cxGrid1->horizontalHeader();
        code = header->sectionSize(1);
        description = header->sectionSize(2);
        // The width needed is the larger of the widest cell and the title. The cast is there
        // because QTableView makes sizeHintForColumn protected, while it is public in the base
        // class.
        codeContent = qMax(static_cast<QAbstractItemView *>(d->cxGrid1)->sizeHintForColumn(1), header->sectionSizeHint(1));
        descriptionContent = qMax(static_cast<QAbstractItemView *>(d->cxGrid1)->sizeHintForColumn(2), header->sectionSizeHint(2));
        room = d->cxGrid1->viewport()->width();
        filled = header->length();
        // The columns must follow the window: after widening it by 200 pixels the test waits for
        // the viewport to grow by as much before measuring again.
        d->resize(d->width() + 200, d->height());
        QTRY_COMPARE(d->cxGrid1->viewport()->width(), room + 200);
        roomWider = d->cxGrid1->viewport()->width();
        filledWider = header->length();
        d->B_Cancela->click();
    });
    QVERIFY2(description >= descriptionContent, qPrintable(QString("%1 < %2").arg(description).arg(descriptionContent)));
    QVERIFY(code >= codeContent);
    // The two columns must not simply halve the space: the longer content has to get clearly more
    // of it.
    QVERIFY(description > 2 * code);
    // Two pixels are allowed for the rounding of shared widths.
    QVERIFY(qAbs(filled - room) <= 2);
    QVERIFY(qAbs(filledWider - roomWider) <= 2);
}

void tst_PesquisaGlobal7Report::rowColours()
{
    dialog->parametrosPesquisa.Sql = kComSituacao;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QMap<QString, QColor> colours;
    QColor highlight, highlightedText;
    run([&](Dialog *d) {
        // Only active products are listed at opening; this click adds the inactive ones, so that
        // both colours can be read.
        QTest::mouseClick(d->chkInativos, Qt::LeftButton);
        const QAbstractItemModel *model = d->cxGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r)
            colours[model->index(r, 1).data().toString()] = model->index(r, 2).data(Qt::ForegroundRole).value<QColor>();
        // The highlight is read from the inactive colour group, which is used when the window is
        // not the active one: the selected row must keep the same dark blue then.
        highlight = d->cxGrid1->palette().color(QPalette::Inactive, QPalette::Highlight);
        highlightedText = d->cxGrid1->palette().color(QPalette::Active, QPalette::HighlightedText);
        d->B_Cancela->click();
    });
    // Products 4 and 6 are the inactive ones, 5 is active.
    QCOMPARE(colours.value("4"), QColor(Qt::red));
    QCOMPARE(colours.value("6"), QColor(Qt::red));
    QCOMPARE(colours.value("5"), QColor(Qt::black));
    QCOMPARE(highlight, QColor(10, 36, 106));
    QCOMPARE(highlightedText, QColor(Qt::white));
}

void tst_PesquisaGlobal7Report::columnLimit_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("opens");
    // SEL is counted, so both limits allow ten columns besides the tick column: 1 + 10 in multiple
    // selection and 10 in single selection.
    QTest::newRow("multiple selection, 11 columns") << true << 11 << true;
    QTest::newRow("multiple selection, 12 columns") << true << 12 << false;
    QTest::newRow("single selection, 10 columns") << false << 10 << true;
    QTest::newRow("single selection, 11 columns") << false << 11 << false;
}

void tst_PesquisaGlobal7Report::columnLimit()
{
    QFETCH(bool, multiple);
    QFETCH(int, columns);
    QFETCH(bool, opens);
    dialog->parametrosPesquisa.Sql = statementWithColumns(columns, multiple);
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    int shown = -1;
    // Nothing is announced for the refused cases, so a dialog that opened all the same would be
    // reported as unexpected.
    if (opens) {
        driver->expect<Dialog>([&](Dialog *d) {
            shown = 0;
            for (int c = 0; c < d->cxGrid1->model()->columnCount(); ++c) shown += d->cxGrid1->isColumnHidden(c) ? 0 : 1;
            d->B_OK->click();
        });
    }
    const Result result = dialog->Open();
    // Those that open are accepted with OK, so having a list or not is enough to tell opened from
    // refused.
    QCOMPARE(result.has_value(), opens);
    QVERIFY(driver->allHandled());
    if (opens) QCOMPARE(shown, multiple ? 10 : 9);  // the last grid column is the hidden situation column
    // The parameters must be reset on a refusal too, or the next picker would start with them.
    QVERIFY(isReset(dialog->parametrosPesquisa));
}

void tst_PesquisaGlobal7Report::bestFitOrStretch_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("stretched");
    const QString from = QStringLiteral(" FROM ZELTA_VEN.PRODUTO WHERE CODIGO_PRODUTO IN (1, 2)");
    // The limit is three columns, SEL included and the situation column left out: SEL and two
    // others are stretched, SEL and three are not, and ATIVO beside three columns makes no
    // difference.
    QTest::newRow("SEL and two columns") << "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO" + from << true << true;
    QTest::newRow("SEL and three columns") << "SELECT 0 SEL, CODIGO_PRODUTO, DESCRICAO, 1 X" + from << true << false;
    QTest::newRow("three columns") << "SELECT CODIGO_PRODUTO, DESCRICAO, 1 X" + from << false << true;
    QTest::newRow("three columns and the situation") << "SELECT CODIGO_PRODUTO, DESCRICAO, 1 X, ATIVO" + from << false << true;
    QTest::newRow("four columns") << "SELECT CODIGO_PRODUTO, DESCRICAO, 1 X, 2 Y" + from << false << false;
}

void tst_PesquisaGlobal7Report::bestFitOrStretch()
{
    QFETCH(QString, sql);
    QFETCH(bool, multiple);
    QFETCH(bool, stretched);
    dialog->parametrosPesquisa.Sql = sql;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
    // Starts at a mode that neither case expects, so a dialog that did not show cannot pass the
    // check on the mode.
    QHeaderView::ResizeMode mode = QHeaderView::Fixed;
    int gridWidth = 0, columnsWidth = 0;
    run([&](Dialog *d) {
        QHeaderView *header = d->cxGrid1->horizontalHeader();
        // Looks at the first data column, skipping the tick column in multiple selection.
        mode = header->sectionResizeMode(multiple ? 1 : 0);
        gridWidth = d->cxGrid1->viewport()->width();
        columnsWidth = header->length();
        d->B_Cancela->click();
    });
    // Stretching is judged by the result, the total width, while best fit is recognised by columns
    // that the user may resize.
    if (stretched) QVERIFY(qAbs(columnsWidth - gridWidth) <= 2);  // the columns share the grid's width
    else QCOMPARE(mode, QHeaderView::Interactive);
}

void tst_PesquisaGlobal7Report::secondUseShowsAllColumns()
{
    // The first picker has two columns and the second five: the same grid is used again, so
    // columns that were not needed the first time must come back.
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO");
    run([](Dialog *d) { d->B_Cancela->click(); });
    dialog->parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO, 1 X, 2 Y, 3 Z FROM ZELTA_VEN.PRODUTO");
    QStringList titles;
    run([&](Dialog *d) {
        for (int c = 0; c < d->cxGrid1->model()->columnCount(); ++c)
            if (!d->cxGrid1->isColumnHidden(c)) titles << d->cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
        d->B_Cancela->click();
    });
    QCOMPARE(titles, (QStringList{"CODIGO_PRODUTO", "DESCRICAO", "X", "Y", "Z"}));
}

// Opening reads the statement's columns without its rows; the rows the user sees come from the first
// search alone, run as the dialog shows.
void tst_PesquisaGlobal7Report::openingFetchesOnlyTheSearchedRows()
{
    dialog->parametrosPesquisa.Sql = kComSituacao;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QList<int> rowsFetched;
    QList<QStringList> statements;
    // Notes each opening of the data set with its row count and the statement in force at that
    // moment.
    const auto link = connect(dialog->cdsMain, &platform::db::DataSet::opened, this, [&] {
        rowsFetched << dialog->cdsMain->recordCount();
        statements << dialog->query->sql();
    });
    QStringList columns;
    run([&](Dialog *d) {
        for (int i = 0; i < d->ComboBox1->count(); ++i) columns << d->ComboBox1->itemText(i);
        d->B_Cancela->click();
    });
    // The connected function refers to local lists, while the dialog lives until cleanup(), so the
    // link is cut before the function ends.
    disconnect(link);
    // Exactly two openings are expected. A third would mean that the rows were fetched twice.
    QCOMPARE(rowsFetched, (QList<int>{0, 7}));  // no row at opening; the active products
    // The condition WHERE 1 = 0 is true for no row, yet the database still describes the columns,
    // which is enough to fill the list of fields.
    QCOMPARE(statements[0], (QStringList{"SELECT T.*  FROM (", kComSituacao, ") T ", "/* Clausula WHERE */", "WHERE 1 = 0",
                                         "/* Clausula ORDER BY */"}));
    // The first four lines, up to the WHERE comment, are the same as in the first statement and
    // are skipped.
    QCOMPARE(statements[1].mid(4), (QStringList{"WHERE Upper(\"DESCRICAO\") LIKE :PALAVRA_PESQUISA", "/* Clausula ORDER BY */",
                                                " AND ATIVO = 1 "}));
    QCOMPARE(columns, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
}

// Best-fit widths are measured on the first listing of an opening and kept by the later searches of
// that opening; the next opening measures its own rows again.
void tst_PesquisaGlobal7Report::widthsMeasuredOncePerOpening()
{
    // Four columns put the grid in best-fit mode; with three it would be stretched and the widths
    // would depend on the window. The %1 lengthens every description by the same text.
    const QString columns = QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO || '%1' DESCRICAO, 1 X, 2 Y "
                                           "FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");
    dialog->parametrosPesquisa.Sql = columns.arg(QStringLiteral(" BOVINO RESFRIADO"));
    int atOpening = 0, afterSearch = 0, rowsAfterSearch = 0;
    run([&](Dialog *d) {
        atOpening = d->cxGrid1->columnWidth(1);
        typeAndSearch(d, QStringLiteral("at"));  // ALCATRA and PATINHO: shorter than PICANHA 100%
        rowsAfterSearch = d->cxGrid1->model()->rowCount();
        afterSearch = d->cxGrid1->columnWidth(1);
        d->B_Cancela->click();
    });
    QCOMPARE(rowsAfterSearch, 2);
    // Measuring again would have narrowed the column, as the longest description is no longer
    // listed.
    QCOMPARE(afterSearch, atOpening);

    // The word stays in its box from one use to the next. Left there, it would limit the second
    // opening to two rows, and the longest description would not be measured.
    dialog->Word_Search->clear();
    dialog->parametrosPesquisa.Sql = columns.arg(QStringLiteral(" BOVINO RESFRIADO PARA EXPORTAÇÃO"));
    int nextOpening = 0;
    run([&](Dialog *d) {
        nextOpening = d->cxGrid1->columnWidth(1);
        d->B_Cancela->click();
    });
    // The second text is longer, so keeping the width of the first opening would fail here.
    QVERIFY2(nextOpening > atOpening, qPrintable(QStringLiteral("%1 <= %2").arg(nextOpening).arg(atOpening)));
}

void tst_PesquisaGlobal7Report::wordNeverBecomesStatementText_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("quote and comment") << "' OR 1=1 --";
    QTest::newRow("statement after a semicolon") << "x'; DELETE FROM ZELTA_VEN.PRODUTO; --";
    QTest::newRow("situation condition") << "' AND ATIVO = 0 OR 'a'='a";
    // A very long word must be handled like any other: no rows, and the same statement.
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('Z'));
    QTest::newRow("control characters") << QStringLiteral("\x01\x1b[2J\r\n");
}

void tst_PesquisaGlobal7Report::wordNeverBecomesStatementText()
{
    QFETCH(QString, word);
    dialog->parametrosPesquisa.Sql = kComSituacao;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QStringList plain, attack;
    int rows = -1;
    run([&](Dialog *d) {
        // A plain word that finds nothing gives the statement to compare with. It also keeps the
        // dialog open, as no row is there to be accepted.
        typeAndSearch(d, QStringLiteral("zzz"));
        plain = d->query->sql();
        typeAndSearch(d, word);
        attack = d->query->sql();
        rows = d->cxGrid1->model()->rowCount();
        d->B_OK->click();
    });
    // The two statements must be equal to the letter: the word travels as the value of the
    // parameter, so its quotes, semicolons and comment signs are just characters to look for.
    QCOMPARE(attack, plain);
    QCOMPARE(rows, 0);
    // Counts the products in the table itself, apart from the dialog, to show that the DELETE in
    // one of the words did not run.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO")).toInt(), 10);
}

void tst_PesquisaGlobal7Report::failingStatementAtOpening()
{
    // The table does not exist, so the statement fails when the columns are read, before the
    // dialog is shown.
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 SEL, X FROM ZELTA_VEN.NAO_EXISTE");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // No message for the user; the log says what failed.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Pesquisa de seleção múltipla interrompida: .+")));
    // No window is announced: the failure must end in a missing result, as after a cancel, and not
    // in an empty list.
    QCOMPARE(dialog->Open(), Result());
    QVERIFY(isReset(dialog->parametrosPesquisa));
    QVERIFY(driver->messages().isEmpty());
}

void tst_PesquisaGlobal7Report::failingSearchLeavesDialogUsable()
{
    // ATIVO only inside a literal: the situation filter is on, but the column does not exist.
    dialog->parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE DESCRICAO <> 'INATIVO'");
    QString message;
    int rows = -1;
    bool panelShown = false;
    const QCursor *cursor = nullptr;
    // The message and the dialog are both announced before Open(), because the failing search runs
    // while Open() is still in progress.
    driver->expect<Dialog>([&](Dialog *d) {  // acts once the error box is answered
        rows = d->cxGrid1->model()->rowCount();
        panelShown = d->pnlAtivo->isVisible();
        // Qt returns null when no override cursor is set. Anything else would mean that a busy
        // cursor was left on after the failed search.
        cursor = QGuiApplication::overrideCursor();
        d->B_OK->click();
    });
    driver->expectMessage(&message);  // the first search, run as the dialog shows, fails
    const Result result = dialog->Open();

    QVERIFY(driver->allHandled());
    // The database's own text must reach the user, recognised here by the name of the missing
    // column.
    QVERIFY(message.contains(QStringLiteral("ATIVO"), Qt::CaseInsensitive));
    QVERIFY(panelShown);
    QCOMPARE(rows, 0);
    QVERIFY(!cursor);
    QCOMPARE(result, Result(QStringList{}));  // accepted with the result set closed: an empty list
    QVERIFY(isReset(dialog->parametrosPesquisa));
}

// Creates the QApplication that the widgets need and runs the tests. The include after it brings
// in the code that moc generates for a Q_OBJECT class declared in a .cpp; without it the program
// does not link.
QTEST_MAIN(tst_PesquisaGlobal7Report)
#include "tst_pesquisa_global7_report.moc"
