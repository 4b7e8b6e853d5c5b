/*
 * Runs a modal search over a caller's SQL statement and hands back one field of the row the user
 * accepts. Open wraps the statement, loads it through query into cdsMain and blocks in exec until
 * accept or reject. A search or a click on a column title takes the lines held in query, changes
 * one part and opens cdsMain again, so the query's text carries the state from one step to the
 * next. After each opening the grid is fitted to the new columns and the current row is shown. The
 * grid's selection moves cdsMain's record, and Open reads its result from there.
 */
#include "search/C_PesquisaGlobal7.h"

#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/WindowPlacement.h"
#include "search/SearchStatement.h"
#include "search/SearchWidgets.h"
#include "session/U_Global_Library.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform::db;
using platform::ui::Glyph;
using platform::ui::handler;

// Starts null, and the constructor does not fill it: whoever creates the dialog assigns it.
TF_PesquisaGlobal7 *F_PesquisaGlobal7 = nullptr;

// The query gets its connection later, at each Open. DataSource1 has to exist before buildWindow,
// which sets it as the grid's model and then connects to the grid's selection model.
TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    query = new Query(nullptr, this);
    query->setObjectName(QStringLiteral("query"));
    cdsMain = new ClientDataSet(this);
    cdsMain->setObjectName(QStringLiteral("cdsMain"));
    cdsMain->setProvider(query);
    DataSource1 = new DataSetModel(cdsMain, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    buildWindow();
    // After the grid model has been reset for the new rows.
    connect(cdsMain, &DataSet::opened, this, handler(this, &TF_PesquisaGlobal7::cdsMainAfterOpen));
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

void TF_PesquisaGlobal7::buildWindow()
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    // With CustomizeWindowHint Qt adds no title bar parts of its own, so the window shows just the
    // ones listed here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(platform::ui::formFont());
    resize(506, 360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = search::toolbarStrip(this, &ToolBar2);
    const search::SearchToolButtons buttons = search::searchToolButtons(ToolBar2);
    B_OK = buttons.ok;
    B_Cancela = buttons.cancel;
    B_Localiza = buttons.find;
    localizaAction = buttons.findAction;
    layout->addWidget(Panel_ToolBar);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    auto *searchLayout = new QGridLayout(Panel1);
    searchLayout->setContentsMargins(6, 4, 6, 4);
    searchLayout->setHorizontalSpacing(6);
    searchLayout->setVerticalSpacing(3);
    const search::SearchFields fields = search::searchFields(Panel1);
    ComboBox1 = fields.column;
    ComboBox2 = fields.mode;
    Word_Search = fields.word;
    const search::CaseButtons letterCase = search::caseButtons(Panel1);
    RadioMaiuscula = letterCase.upper;
    RadioMinuscula = letterCase.lower;
    RadioIdentico = letterCase.identical;
    searchLayout->addWidget(ComboBox1, 0, 0);
    searchLayout->addWidget(ComboBox2, 0, 1);
    searchLayout->addWidget(Word_Search, 1, 0, 1, 2);
    auto *radios = new QVBoxLayout;
    radios->setSpacing(0);
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    searchLayout->addLayout(radios, 0, 2, 2, 1);
    searchLayout->setColumnStretch(0, 3);
    searchLayout->setColumnStretch(1, 1);
    layout->addWidget(Panel1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    search::styleGrid(DBGrid1);
    // setModel gives the view a new selection model, so the currentRowChanged connection below has
    // to come after it.
    DBGrid1->setModel(DataSource1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(Pesquisar1);  // F3 anywhere in the dialog, while the command is enabled
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    // The entry belongs to the popup menu and, unlike Pesquisar1, is not added to the dialog's own
    // actions. The Enter and Escape keys are served by keyPressEvent, and Enter in the search box
    // by eventFilter.
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
    Word_Search->installEventFilter(this);

    connect(B_OK, &QToolButton::clicked, this, handler(this, &TF_PesquisaGlobal7::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, handler(this, &TF_PesquisaGlobal7::B_CancelaClick));
    connect(B_Localiza, &QToolButton::clicked, this, handler(this, &TF_PesquisaGlobal7::B_LocalizaClick));
    connect(Pesquisar1, &QAction::triggered, this, handler(this, &TF_PesquisaGlobal7::Pesquisar1Click));
    connect(OK1, &QAction::triggered, this, handler(this, &TF_PesquisaGlobal7::OK1Click));
    connect(Cancela1, &QAction::triggered, this, handler(this, &TF_PesquisaGlobal7::Cancela1Click));
    connect(Localizar1, &QAction::triggered, this, handler(this, &TF_PesquisaGlobal7::Localizar1Click));
    connect(Word_Search, &QLineEdit::textChanged, this, handler(this, &TF_PesquisaGlobal7::Word_SearchChange));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, handler(this, &TF_PesquisaGlobal7::DBGrid1DblClick));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        platform::ui::runHandler([&] { DBGrid1TitleClick(column); }, this);
    });
    // The grid's current row is the data set's current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Model rows count from 0 and record numbers from 1: selecting the third row gives
                // row 2 and record 3. Without this link Open would return the field of some other
                // record than the selected one.
                if (current.isValid() && cdsMain->isActive()) cdsMain->setRecNo(current.row() + 1);
            });
}

// ResultField, DefaultField and DefaultOperator count from 1. The result is an invalid QVariant
// when the user cancels or when there is no current row to read.
QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    cdsMain->close();
    // The caller's statement becomes a subquery, so a search or a sort works on its output columns
    // whatever clauses it has inside. The two marker lines keep the places that replaceWhere and
    // replaceOrderBy work on later.
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), search::kWhereMarker,
                      search::kOrderByMarker};
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + search::quotedIdentifier(OrderField.trimmed());
    query->setConnection(Global_Library ? Global_Library->DBXConnection : nullptr);
    query->setSql(lines);
    cdsMain->open();  // a failing statement goes to the caller; the dialog is not shown
    // Set once the opening has succeeded, it closes the data set on every way out, an exception
    // included. The returned value is built before the guard runs, so the field is still read from
    // an open set.
    const auto closeAtEnd = qScopeGuard([this] { cdsMain->close(); });

    if (Style == pgWordSearch) {
        localizaAction->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        int rowid = -1;
        for (const Column &column : cdsMain->columns()) {
            if (column.name.toUpper() == QLatin1String("ROWID")) rowid = ComboBox1->count();
            ComboBox1->addItem(column.name);
        }
        // Must come before the removal, while the entries still match the column numbers. With
        // ROWID, CODIGO, NOME and DefaultField 2, index 1 selects CODIGO; taking ROWID out then
        // moves it to index 0, still selected.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowid >= 0) ComboBox1->removeItem(rowid);  // the preselected entry stays selected
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // FormShow reads Tag to choose the first focus, so it has to be set before exec shows the
        // dialog.
        Tag = 1;
    } else {
        localizaAction->setVisible(false);
        Panel1->setVisible(false);
        // The action is attached to the whole dialog, so hiding the panel alone would leave F3
        // working.
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    // Accepting is not enough: a search that failed leaves cdsMain closed, and one that found
    // nothing leaves it without a current row, yet OK can still be pressed.
    if (exec() != QDialog::Accepted || !cdsMain->isActive() || cdsMain->currentRow() < 0) return {};
    return cdsMain->field(ResultField - 1).value();
}

// Gives two results: the condition's text as the return value and the word to bind in
// valorPesquisa, which is replaced at each call.
QString TF_PesquisaGlobal7::Predicado(const QString &operador, const QString &valor)
{
    const search::Predicate p = search::predicate(operador, valor);
    valorPesquisa = p.parameterValue;
    return p.text;
}

void TF_PesquisaGlobal7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::ui::centreOnOpener(this);  // over the form that opened it, not at the screen's corner
    platform::ui::runHandler([this] { FormShow(); }, this);
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        // Open does not clear the box, so the word of an earlier search may still be there;
        // selected, it is replaced by the first key typed.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::B_OKClick() { accept(); }
void TF_PesquisaGlobal7::B_CancelaClick() { reject(); }
// The first press of the double click has already made the row current, so accepting returns that
// row.
void TF_PesquisaGlobal7::DBGrid1DblClick() { B_OKClick(); }
void TF_PesquisaGlobal7::Pesquisar1Click() { B_LocalizaClick(); }
void TF_PesquisaGlobal7::OK1Click() { B_OKClick(); }
void TF_PesquisaGlobal7::Cancela1Click() { B_CancelaClick(); }

// The focus goes to the rows so that the next Enter accepts one. If the search throws, it stays in
// the box for another try.
void TF_PesquisaGlobal7::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

// This switches the button alone; F3 and Enter reach B_LocalizaClick through their own handlers,
// whatever the text.
void TF_PesquisaGlobal7::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal7::Word_SearchKeyDown(int key)
{
    // Enter is the search box's menu command: search, then go to the rows.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) Localizar1Click();
}

// The new lines stay in the query, and the next search or sort starts from them.
void TF_PesquisaGlobal7::reopen(const QStringList &lines)
{
    platform::ui::BusyCursor busy;
    cdsMain->close();
    query->setSql(lines);
    cdsMain->open();
}

// Starts from the query's present lines, so a sort chosen earlier is carried along. One row found
// accepts the dialog at once, several leave the choice to the user from the first row, and none
// keeps the dialog open with an empty grid.
void TF_PesquisaGlobal7::B_LocalizaClick()
{
    search::LetterCase letterCase = search::LetterCase::AsTyped;
    if (RadioMaiuscula->isChecked()) letterCase = search::LetterCase::Upper;
    else if (RadioMinuscula->isChecked()) letterCase = search::LetterCase::Lower;

    cdsMain->close();  // a search that cannot run leaves the grid empty
    QStringList lines = query->sql();
    // Needs its own step before the where line is built, because Predicado stores the
    // valorPesquisa used there. The letter case goes to both the word and the where line, which
    // have to agree on it.
    const QString comparison = Predicado(ComboBox2->currentText(), search::convertCase(Word_Search->text(), letterCase));
    search::replaceWhere(lines, search::whereLine(ComboBox1->currentText(), letterCase, {comparison, valorPesquisa}));
    {
        // The inner block restores the cursor before the row count decides whether the dialog
        // closes.
        platform::ui::BusyCursor busy;
        query->setSql(lines);
        // The word travels as a bound value, so quotes typed in it cannot break the statement.
        query->setParam(search::kWordParameter, valorPesquisa, ParamType::String);
        cdsMain->open();
    }
    if (cdsMain->recordCount() == 1) {
        B_OKClick();
    } else if (cdsMain->recordCount() > 1) {
        cdsMain->first();
        showCurrentRow();
    }
}

// Working on the query's present lines keeps the condition of the last search. A click does
// nothing while the data set is closed, as after a failed search, or when the column has no field.
void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    const int field = DataSource1->fieldOfColumn(column);
    if (!cdsMain->isActive() || field < 0 || field >= cdsMain->fieldCount()) return;
    QStringList lines = query->sql();
    search::replaceOrderBy(lines, cdsMain->columns().at(field).name);
    reopen(lines);
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    const QList<Column> columns = cdsMain->columns();
    // ROWID is hidden rather than left out, because ResultField and DefaultField count it. The
    // flag is set both ways, since the next statement may have another column in that position.
    for (int i = 0; i < columns.size(); ++i)
        DBGrid1->setColumnHidden(i, columns[i].name.toUpper() == QLatin1String("ROWID"));
    DBGrid1->resizeColumnsToContents();
    // The limit comes after the fit to contents: a column fitted to 420 pixels drops to 300, one
    // of 120 stays as it is.
    for (int i = 0; i < columns.size(); ++i)
        if (DBGrid1->columnWidth(i) > 300) DBGrid1->setColumnWidth(i, 300);
    showCurrentRow();
}

// Selects the first visible cell of the current record: with ROWID hidden in column 0, column 1 is
// used. The selection change calls setRecNo with the same record, so grid and data set stay in
// step.
void TF_PesquisaGlobal7::showCurrentRow()
{
    const int row = cdsMain->isActive() ? cdsMain->currentRow() : -1;
    if (row < 0) return;
    int column = 0;
    while (column < DataSource1->columnCount() && DBGrid1->isColumnHidden(column)) ++column;
    DBGrid1->setCurrentIndex(DataSource1->index(row, column));
}

bool TF_PesquisaGlobal7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::ui::runHandler([&] { Word_SearchKeyDown(key); }, this);
            return true;  // not also the dialog's OK
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles Enter and Escape here instead of in QDialog, so that they take the same handlers as the
// menu entries. Modifiers are not looked at, so Ctrl+Enter accepts too.
void TF_PesquisaGlobal7::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: platform::ui::runHandler([this] { OK1Click(); }, this); return;
    case Qt::Key_Escape: platform::ui::runHandler([this] { Cancela1Click(); }, this); return;
    default: QDialog::keyPressEvent(event);
    }
}
