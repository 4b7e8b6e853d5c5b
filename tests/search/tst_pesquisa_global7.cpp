// TF_PesquisaGlobal7 on a small embedded ERP: the statement it builds, the search modes and case
// options, the one-row auto-accept, the sort, ROWID, the pick-only layout, keys and failures.
#include "SearchFixture.h"
#include "support/ModalDriver.h"
#include "search/C_PesquisaGlobal7.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using Dialog = TF_PesquisaGlobal7;

namespace {

// The statement most tests search in. It becomes the inner part of the one the dialog builds, so
// the column numbers passed to Open count its columns from 1.
const QString kProdutos = QStringLiteral(
    "SELECT CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO");

// The texts of one grid column, top to bottom.
QStringList columnTexts(const QTableView *grid, int column)
{
    // Reads the model, so rows scrolled out of sight are included. A NULL gives an empty text.
    QStringList texts;
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) texts << model->index(r, column).data().toString();
    return texts;
}

// Any text other than "upper" and "lower" means the search as typed; the tests write it as
// "exact".
QRadioButton *radio(Dialog *d, const QString &caseOption)
{
    if (caseOption == QLatin1String("upper")) return d->RadioMaiuscula;
    if (caseOption == QLatin1String("lower")) return d->RadioMinuscula;
    return d->RadioIdentico;
}

// Sets up a search in the open dialog and runs it with F3.
void search(Dialog *d, const QString &column, const QString &mode, const QString &caseOption, const QString &word)
{
    // Key handling and focus depend on the active window, which a test run cannot count on getting
    // from the desktop.
    QApplication::setActiveWindow(d);
    d->ComboBox1->setCurrentText(column);
    d->ComboBox2->setCurrentText(mode);
    radio(d, caseOption)->setChecked(true);
    d->Word_Search->setText(word);
    // The search runs inside this call, so the caller can read its result right after. If exactly
    // one row is found the dialog has already accepted it and closed by then.
    QTest::keyClick(d->Word_Search, Qt::Key_F3);
}

}  // namespace

// Drives the modal dialog from inside. A test queues a callback with ModalDriver, calls Open, and
// the callback runs while the dialog is shown: it searches, presses keys and copies what it sees
// into local variables. The checks follow once Open has returned the chosen value, or null on
// cancel. Each test and data row gets a new database and dialog from init, so neither rows nor a
// remembered word pass from one to the next.
class tst_PesquisaGlobal7 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openBuildsStatementAndLayout();
    void searchModesAndCases_data();
    void searchModesAndCases();
    void wordNeverBecomesStatementText_data();
    void wordNeverBecomesStatementText();
    void sortKeepsSearchAndSearchKeepsSort();
    void rowidHiddenButReturnable();
    void pickOnlyLayout();
    void keys();
    void wordAndCaseCarryOver();
    void failingOpenRaisesToCaller();
    void failingSearchLeavesDialogUsable();

private:
    SearchFixture *fixture = nullptr;
    Dialog *dialog = nullptr;
};

// Qt Test calls this before each data row too, so a row that changed the table could not spoil the
// next one.
void tst_PesquisaGlobal7::init()
{
    fixture = new SearchFixture;
    dialog = new Dialog;
}

void tst_PesquisaGlobal7::cleanup()
{
    // The dialog goes first, because the fixture's destructor deletes Global_Library, the owner of
    // the connection the fixture opened.
    delete dialog;
    delete fixture;
}

void tst_PesquisaGlobal7::openBuildsStatementAndLayout()
{
    testsupport::ModalDriver driver;
    QStringList lines, columns, codes;
    QString column, mode;
    QWidget *focus = nullptr;
    bool panelShown = false, localizaShown = false, localizaEnabled = true;
    // The callback mostly copies values for later, since a failing QCOMPARE in here would leave
    // just the callback, not the test.
    driver.expect<Dialog>([&](Dialog *d) {
        lines = d->query->sql();
        for (int i = 0; i < d->ComboBox1->count(); ++i) columns << d->ComboBox1->itemText(i);
        column = d->ComboBox1->currentText();
        mode = d->ComboBox2->currentText();
        focus = QApplication::focusWidget();
        panelShown = d->Panel1->isVisible();
        localizaShown = d->B_Localiza->isVisible();
        localizaEnabled = d->B_Localiza->isEnabled();
        codes = columnTexts(d->DBGrid1, 0);
        d->B_Cancela->click();
    });

    // The three numbers are the column whose value is returned, the column preselected for
    // searching and the match mode, where 3 is "Contendo". The blanks around the order column must
    // not reach the statement, which quotes the name.
    const QVariant result = dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QStringLiteral("  DESCRICAO "));

    QVERIFY(driver.allHandled());
    QVERIFY(result.isNull());  // cancelled
    // With no search made yet the WHERE marker is followed straight by the ORDER BY marker. A
    // search puts its condition between the two, at index 4.
    QCOMPARE(lines, (QStringList{"SELECT * FROM (", kProdutos, ")", "/* Clausula WHERE */",
                                 "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""}));
    QCOMPARE(columns, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    QCOMPARE(column, QStringLiteral("DESCRICAO"));
    QCOMPARE(mode, QStringLiteral("Contendo"));
    // 1 in the word search layout; pickOnlyLayout expects 0.
    QCOMPARE(dialog->Tag, 1);
    QCOMPARE(focus, dialog->Word_Search);
    QVERIFY(panelShown);
    QVERIFY(localizaShown);
    QVERIFY(!localizaEnabled);  // no word typed yet
    // Sorted by DESCRICAO, nulls as the database puts them; every row is listed.
    QCOMPARE(codes.size(), 10);
    // Looks from the place of code 1 onwards, so it does not matter whether code 11, whose
    // DESCRICAO is NULL, is listed first or last.
    QCOMPARE(codes.mid(codes.indexOf("1"), 3), (QStringList{"1", "2", "3"}));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Pesquisa "));
    QVERIFY(!dialog->cdsMain->isActive());  // the rows live only while the dialog is shown
}

void tst_PesquisaGlobal7::searchModesAndCases_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caseOption");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("rows");  // codes listed when the dialog stays open
    QTest::addColumn<QVariant>("accepted"); // the value returned when one row was found

    // A null value stands for "no row accepted": the dialog stayed open, with several rows or
    // none.
    const QVariant none;
    // Code 11 is missing because LIKE on a NULL description is not true, whatever the pattern.
    QTest::newRow("empty word lists every non-null") << "DESCRICAO" << "Contendo" << "upper" << ""
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "10"} << none;
    QTest::newRow("blanks search as an empty word") << "DESCRICAO" << "Contendo" << "upper" << "   "
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "10"} << none;
    QTest::newRow("starting with, upper") << "DESCRICAO" << "Iniciado" << "upper" << "co"
        << QStringList{"3", "4"} << none;
    QTest::newRow("ending with an accented letter") << "DESCRICAO" << "Finalizado" << "upper" << "filé"
        << QStringList{} << QVariant(3);
    // The word is turned to "músc" before it is compared, so the conversion has to handle the
    // accented capital as well.
    QTest::newRow("lower case, accents converted") << "DESCRICAO" << "Contendo" << "lower" << "MÚSC"
        << QStringList{} << QVariant(10);
    // SQLite's own LIKE ignores the case of ASCII letters and would find "Músculo" here, so this
    // row depends on the connection comparing case. No match leaves the dialog open with an empty
    // list.
    QTest::newRow("as typed tells case apart") << "DESCRICAO" << "Contendo" << "exact" << "músc"
        << QStringList{} << none;
    QTest::newRow("as typed, same case") << "DESCRICAO" << "Contendo" << "exact" << "úsc"
        << QStringList{} << QVariant(10);
    QTest::newRow("equal") << "DESCRICAO" << "=" << "exact" << "ALCATRA" << QStringList{} << QVariant(2);
    // Code 1 is the word itself, and code 11 drops out because NULL <> 'ACÉM' is not true either.
    // That leaves 8 of the 10 rows.
    QTest::newRow("different") << "DESCRICAO" << "<>" << "upper" << "acém"
        << QStringList{"2", "3", "4", "5", "6", "7", "8", "10"} << none;
    // Upper() turns the code into text, and as text "10" and "11" come before "2".
    QTest::newRow("upper compares numbers as text") << "CODIGO_PRODUTO" << "<" << "upper" << "2"
        << QStringList{"1", "10", "11"} << none;
    // Without Upper() the code stays a number, so just 1 is below 2, and being the one row found
    // it is accepted.
    QTest::newRow("as typed compares numbers as numbers") << "CODIGO_PRODUTO" << "<" << "exact" << "2"
        << QStringList{} << QVariant(1);
    QTest::newRow("greater or equal") << "CODIGO_PRODUTO" << ">=" << "exact" << "10"
        << QStringList{"10", "11"} << none;
    // The pattern becomes %INHA% and finds FRALDINHA and MAMINHA, though neither starts with those
    // letters.
    QTest::newRow("typed % keeps its LIKE meaning") << "DESCRICAO" << "Iniciado" << "upper" << "%inha"
        << QStringList{"5", "6"} << none;
    // The underscore stands for any one letter: PATINHO fits P_T, while PICANHA has a C in third
    // place.
    QTest::newRow("typed _ keeps its LIKE meaning") << "DESCRICAO" << "Iniciado" << "upper" << "P_T"
        << QStringList{} << QVariant(8);
}

void tst_PesquisaGlobal7::searchModesAndCases()
{
    QFETCH(QString, column);
    QFETCH(QString, mode);
    QFETCH(QString, caseOption);
    QFETCH(QString, word);
    QFETCH(QStringList, rows);
    QFETCH(QVariant, accepted);

    testsupport::ModalDriver driver;
    QStringList listed;
    bool stayedOpen = false;
    driver.expect<Dialog>([&](Dialog *d) {
        search(d, column, mode, caseOption, word);
        stayedOpen = d->isVisible();
        // One row was found and accepted inside search(), so there is no list to read and nothing
        // left to reject.
        if (!stayedOpen) return;
        listed = columnTexts(d->DBGrid1, 0);
        if (!listed.isEmpty()) {
            QCOMPARE(d->DBGrid1->currentIndex().row(), 0);  // the first row is current
        }
        d->reject();
    });
    const QVariant result = dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QString());

    QVERIFY(driver.unexpected().isEmpty());
    // The dialog must close by itself exactly when the data row names an accepted value.
    QCOMPARE(stayedOpen, accepted.isNull());
    if (accepted.isNull()) {
        // No order was asked for: compare as sets.
        QStringList sortedListed = listed, sortedRows = rows;
        sortedListed.sort();
        sortedRows.sort();
        QCOMPARE(sortedListed, sortedRows);
        QVERIFY(result.isNull());
    } else {
        QCOMPARE(result.toInt(), accepted.toInt());
    }
    QVERIFY(!QGuiApplication::overrideCursor());  // the hourglass is gone
}

void tst_PesquisaGlobal7::wordNeverBecomesStatementText_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("quote and comment") << "' OR 1=1 --";
    QTest::newRow("statement after a semicolon") << "x'; DELETE FROM ZELTA_VEN.PRODUTO; --";
    QTest::newRow("union") << "%' UNION SELECT 1, 'x' FROM DUAL --";
    QTest::newRow("double quotes") << "\" OR \"1\"=\"1";
    QTest::newRow("marker comment") << "*/ /* Clausula WHERE */";
    // Words the dialog's own statement is made of, here typed as the text to look for.
    QTest::newRow("keywords") << "SELECT FROM WHERE ORDER BY";
    // Built at run time, to try a bound value far longer than a user would type.
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('A'));
    QTest::newRow("control characters") << QStringLiteral("a\x01\x02\tb\r\nc\x7f");
    // The first marker is the name of the parameter the dialog itself uses. Inside the word it has
    // to remain plain text.
    QTest::newRow("bind markers") << ":PALAVRA_PESQUISA :X ? ?1";
}

// Searches first with a plain word and then with the one under test, and requires the same
// statement lines both times. The word can then have reached the database as a bound value alone.
void tst_PesquisaGlobal7::wordNeverBecomesStatementText()
{
    QFETCH(QString, word);
    testsupport::ModalDriver driver;
    QStringList plainLines, attackLines;
    int rowsFound = -1;
    driver.expect<Dialog>([&](Dialog *d) {
        // "zzz" matches no row, so the dialog stays open for the second search.
        search(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), QStringLiteral("exact"),
               QStringLiteral("zzz"));
        plainLines = d->query->sql();
        search(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), QStringLiteral("exact"), word);
        attackLines = d->query->sql();
        rowsFound = d->DBGrid1->model()->rowCount();
        d->reject();
    });
    dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QString());

    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join('\n')));
    QCOMPARE(attackLines, plainLines);
    // Index 4 comes after the three lines around the inner statement and the WHERE marker. The
    // "exact" option leaves the column without Upper().
    QCOMPARE(attackLines.at(4), QStringLiteral("WHERE \"DESCRICAO\" LIKE :PALAVRA_PESQUISA"));
    QCOMPARE(rowsFound, 0);
    // Read after the dialog has closed: all ten rows are still there, also for the word that holds
    // a DELETE.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO")).toInt(), 10);
}

void tst_PesquisaGlobal7::sortKeepsSearchAndSearchKeepsSort()
{
    testsupport::ModalDriver driver;
    QStringList afterSort, afterSearch, orderAfterSort, orderAfterSearch;
    driver.expect<Dialog>([&](Dialog *d) {
        search(d, QStringLiteral("DESCRICAO"), QStringLiteral("Contendo"), QStringLiteral("upper"), QStringLiteral("A"));
        // Mouse events on a header go to its viewport. Five pixels into section 1 hits the title
        // of DESCRICAO, away from the edge where a drag would resize.
        QTest::mouseClick(d->DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(d->DBGrid1->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        afterSort = d->query->sql();
        orderAfterSort = columnTexts(d->DBGrid1, 1);
        search(d, QStringLiteral("DESCRICAO"), QStringLiteral("Iniciado"), QStringLiteral("upper"), QStringLiteral("c"));
        afterSearch = d->query->sql();
        orderAfterSearch = columnTexts(d->DBGrid1, 1);
        d->reject();
    });
    // Opens sorted by another column, so that the click has an order to replace.
    dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QStringLiteral("CODIGO_PRODUTO"));

    QVERIFY(driver.allHandled());
    // The sort replaces the ORDER BY line and leaves the condition of the search in place.
    QCOMPARE(afterSort, (QStringList{"SELECT * FROM (", kProdutos, ")", "/* Clausula WHERE */",
                                     "WHERE Upper(\"DESCRICAO\") LIKE :PALAVRA_PESQUISA", "/* Clausula ORDER BY */",
                                     "ORDER BY \"DESCRICAO\""}));
    // PATINHO (8) before PICANHA 100% (7) shows that the rows follow the description and no longer
    // the code.
    QCOMPARE(orderAfterSort, (QStringList{"ACÉM", "ALCATRA", "CONTRA FILÉ", "COSTELA", "FRALDINHA", "MAMINHA",
                                          "PATINHO", "PICANHA 100%"}));
    QCOMPARE(afterSearch.at(4), QStringLiteral("WHERE Upper(\"DESCRICAO\") LIKE :PALAVRA_PESQUISA"));
    // The order chosen by the click is kept by the next search; it does not fall back to the one
    // given to Open.
    QCOMPARE(afterSearch.mid(5), (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""}));
    QCOMPARE(orderAfterSearch, (QStringList{"CONTRA FILÉ", "COSTELA"}));
}

void tst_PesquisaGlobal7::rowidHiddenButReturnable()
{
    testsupport::ModalDriver driver;
    QStringList columns, titles;
    QString preselected;
    driver.expect<Dialog>([&](Dialog *d) {
        for (int i = 0; i < d->ComboBox1->count(); ++i) columns << d->ComboBox1->itemText(i);
        preselected = d->ComboBox1->currentText();
        const QAbstractItemModel *model = d->DBGrid1->model();
        // Titles are gathered from the visible columns, since ROWID is still in the model and just
        // hidden in the grid.
        for (int c = 0; c < model->columnCount(); ++c)
            if (!d->DBGrid1->isColumnHidden(c)) titles << model->headerData(c, Qt::Horizontal).toString();
        search(d, preselected, QStringLiteral("="), QStringLiteral("exact"), QStringLiteral("FRALDINHA"));
    });
    // The numbers count ROWID as column 1, though neither the grid nor the combo shows it. So 1
    // returns the ROWID, and 3 preselects DESCRICAO.
    const QVariant rowid = dialog->Open(
        QStringLiteral("SELECT ROWID, CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO"), 1, 3, 3, pgWordSearch, QString());

    QVERIFY(driver.allHandled());
    QCOMPARE(columns, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    QCOMPARE(preselected, QStringLiteral("DESCRICAO"));
    QCOMPARE(titles, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
    // In SQLite an INTEGER PRIMARY KEY is the ROWID itself, which is why the product's code can be
    // expected here.
    QCOMPARE(rowid.toInt(), 5);  // ROWID of FRALDINHA (its key in the fixture)
}

void tst_PesquisaGlobal7::pickOnlyLayout()
{
    testsupport::ModalDriver driver;
    QStringList linesBefore, linesAfterF3;
    bool panelShown = true, localizaShown = true;
    QWidget *focus = nullptr;
    driver.expect<Dialog>([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        panelShown = d->Panel1->isVisible();
        localizaShown = d->B_Localiza->isVisible();
        focus = QApplication::focusWidget();
        linesBefore = d->query->sql();
        QTest::keyClick(d->DBGrid1, Qt::Key_F3);
        linesAfterF3 = d->query->sql();
        // The first row is current when the dialog opens, so one step down reaches code 2.
        QTest::keyClick(d->DBGrid1, Qt::Key_Down);
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    });
    // pgSingle gives the layout without the search panel. The first 2 asks for DESCRICAO as the
    // returned value.
    const QVariant result = dialog->Open(kProdutos, 2, 2, 3, pgSingle, QStringLiteral("CODIGO_PRODUTO"));

    QVERIFY(driver.allHandled());
    QVERIFY(!panelShown);
    QVERIFY(!localizaShown);
    QCOMPARE(dialog->Tag, 0);
    // With no word field to type in, the focus starts in the grid, so the arrow keys work at once.
    QCOMPARE(focus, dialog->DBGrid1);
    QCOMPARE(linesAfterF3, linesBefore);  // F3 does nothing
    QCOMPARE(result.toString(), QStringLiteral("ALCATRA"));  // second row, column 2
}

void tst_PesquisaGlobal7::keys()
{
    testsupport::ModalDriver driver;
    QWidget *focusAfterEnter = nullptr;
    int rowsAfterEnter = -1;
    driver.expect<Dialog>([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        d->ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
        QTest::keyClicks(d->Word_Search, QStringLiteral("c"));
        // Two rows start with C, so the dialog does not accept by itself and Enter can move on to
        // the grid.
        QTest::keyClick(d->Word_Search, Qt::Key_Return);  // searches, then goes to the rows
        focusAfterEnter = QApplication::focusWidget();
        rowsAfterEnter = d->DBGrid1->model()->rowCount();
        QTest::keyClick(d->DBGrid1, Qt::Key_Down);
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);  // accepts
    });
    // Down from CONTRA FILÉ reaches COSTELA, code 4. Return in the word field searches; in the
    // grid it accepts.
    QCOMPARE(dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QString()).toInt(), 4);
    QVERIFY(driver.allHandled());
    QCOMPARE(focusAfterEnter, dialog->DBGrid1);
    QCOMPARE(rowsAfterEnter, 2);

    // Esc cancels; a word of blanks enables Localizar.
    bool enabledByBlanks = false;
    driver.expect<Dialog>([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        d->Word_Search->setText(QStringLiteral(" "));
        // The button looks at whether there is any text, while the search itself treats blanks as
        // an empty word.
        enabledByBlanks = d->B_Localiza->isEnabled();
        QTest::keyClick(d->DBGrid1, Qt::Key_Escape);
    });
    QVERIFY(dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QString()).isNull());
    QVERIFY(driver.allHandled());
    QVERIFY(enabledByBlanks);

    // Double-click accepts the row clicked.
    driver.expect<Dialog>([&](Dialog *d) {
        QTableView *grid = d->DBGrid1;
        // visualRect gives viewport coordinates, so the clicks below are sent to the viewport. Row
        // 2 is the third one, code 3 in the order asked for.
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        // A user's double-click starts with a plain click, which makes the row current before the
        // second one accepts it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    QCOMPARE(dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QStringLiteral("CODIGO_PRODUTO")).toInt(), 3);
    QVERIFY(driver.allHandled());
}

// Opens the same dialog object twice. The word and the case option are kept even though the first
// round was cancelled.
void tst_PesquisaGlobal7::wordAndCaseCarryOver()
{
    testsupport::ModalDriver driver;
    driver.expect<Dialog>([&](Dialog *d) {
        d->Word_Search->setText(QStringLiteral("cos"));
        d->RadioIdentico->setChecked(true);
        d->reject();
    });
    dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QString());
    QString word, selected;
    bool identico = false;
    QStringList where;
    driver.expect<Dialog>([&](Dialog *d) {
        word = d->Word_Search->text();
        selected = d->Word_Search->selectedText();
        identico = d->RadioIdentico->isChecked();
        where = d->query->sql().mid(3, 2);
        d->reject();
    });
    dialog->Open(kProdutos, 1, 2, 3, pgWordSearch, QString());
    QVERIFY(driver.allHandled());
    QCOMPARE(word, QStringLiteral("cos"));
    // The whole word is selected, so typing replaces it.
    QCOMPARE(selected, QStringLiteral("cos"));
    QVERIFY(identico);
    // Not applied until the user searches.
    QCOMPARE(where, (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
}

void tst_PesquisaGlobal7::failingOpenRaisesToCaller()
{
    testsupport::ModalDriver driver;
    // No dialog is expected by the driver here: the statement fails before one is shown, and the
    // exception has to pass through Open to its caller.
    QVERIFY_THROWS_EXCEPTION(platform::db::DbError,
                             dialog->Open(QStringLiteral("SELECT NADA FROM ZELTA_VEN.NAO_EXISTE"), 1, 1, 3,
                                          pgWordSearch, QString()));
    QVERIFY(!dialog->isVisible());
    // Nor may an error box appear, as the caller is the one told of the failure.
    QVERIFY(driver.unexpected().isEmpty());
}

void tst_PesquisaGlobal7::failingSearchLeavesDialogUsable()
{
    testsupport::ModalDriver driver;
    QString message;
    int rowsAfterFailure = -1;
    bool openAfterFailure = false;
    const QCursor *cursorAfterFailure = nullptr;
    driver.expect<Dialog>([&](Dialog *d) {
        QApplication::setActiveWindow(d);
        d->Word_Search->setText(QStringLiteral("x"));
        // Returns after the error box has been closed, because the box runs its own modal loop
        // inside this key press.
        QTest::keyClick(d->Word_Search, Qt::Key_F3);  // no match mode chosen: the search fails
        rowsAfterFailure = d->DBGrid1->model()->rowCount();
        openAfterFailure = d->isVisible();
        // Null when no override is set, so a pointer left here would mean the hourglass stayed on
        // after the failure.
        cursorAfterFailure = QGuiApplication::overrideCursor();
        // Sets a match mode this time and finds one row, which closes the dialog with code 8.
        search(d, QStringLiteral("DESCRICAO"), QStringLiteral("="), QStringLiteral("exact"), QStringLiteral("PATINHO"));
    });
    // Queued second because the box appears second, while the dialog's callback is still running.
    driver.expectMessage(&message);  // the error box, shown during the failing search

    // Match mode 0 leaves the mode unchosen, which is what makes the first search fail.
    const QVariant result = dialog->Open(kProdutos, 1, 2, 0, pgWordSearch, QString());

    QVERIFY(driver.allHandled());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(message, QStringLiteral("Escolha o modo de comparação da pesquisa."));
    QCOMPARE(rowsAfterFailure, 0);  // the result set is closed
    QVERIFY(openAfterFailure);
    QVERIFY(!cursorAfterFailure);
    QCOMPARE(result.toInt(), 8);  // a later search works
}

// Unlike the tests without widgets this one needs a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(tst_PesquisaGlobal7)
#include "tst_pesquisa_global7.moc"
