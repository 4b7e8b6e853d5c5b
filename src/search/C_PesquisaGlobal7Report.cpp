#include "search/C_PesquisaGlobal7Report.h"

#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/WindowPlacement.h"
#include "search/ColumnWidths.h"
#include "search/FilterHeader.h"
#include "search/PesquisaGridModel.h"
#include "search/SearchStatement.h"
#include "search/SearchWidgets.h"
#include "session/U_Global_Library.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::db;
using platform::ui::Glyph;
using platform::ui::handler;

TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;

namespace {

// Grid columns: the check box, nine shown columns and the hidden situation column. A statement with
// more columns than the grid has cannot be shown.
constexpr int kGridColumns = 11;
constexpr int kCheckColumnWidth = 41;

QToolButton *pictureButton(QWidget *parent, const QString &name, const QString &hint, Glyph glyph)
{
    QToolButton *button = platform::ui::flatButton(parent, name, platform::ui::glyph(glyph), hint);
    button->setFixedSize(28, 27);
    return button;
}

}  // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    query = new Query(nullptr, this);
    query->setObjectName(QStringLiteral("query"));
    cdsMain = new ClientDataSet(this);
    cdsMain->setObjectName(QStringLiteral("cdsMain"));
    cdsMain->setProvider(query);
    DataSource1 = new DataSetModel(cdsMain, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    cxGrid1DBTableView1 = new search::PesquisaGridModel(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setSourceModel(DataSource1);
    buildWindow();
    // After the grid model has been reset for the new rows.
    connect(cdsMain, &DataSet::opened, this, [this] { AjustaColunas(); });
    FormCreate();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::buildWindow()
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(platform::ui::formFont());
    resize(526, 380);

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

    // Search panel: column, mode and word over the situation strip on the left, case options right.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(57);
    auto *panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(6, 3, 4, 3);
    panel1Layout->setSpacing(6);

    Panel4 = new QFrame(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *panel4Layout = new QVBoxLayout(Panel4);
    panel4Layout->setContentsMargins(0, 0, 0, 0);
    panel4Layout->setSpacing(2);
    Panel5 = new QFrame(Panel4);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *panel5Layout = new QHBoxLayout(Panel5);
    panel5Layout->setContentsMargins(0, 0, 0, 0);
    panel5Layout->setSpacing(4);
    const search::SearchFields fields = search::searchFields(Panel5);
    ComboBox1 = fields.column;
    ComboBox1->setMinimumWidth(110);
    ComboBox2 = fields.mode;
    Word_Search = fields.word;
    panel5Layout->addWidget(ComboBox1);
    panel5Layout->addWidget(ComboBox2);
    panel5Layout->addWidget(Word_Search, 1);
    panel4Layout->addStretch();
    panel4Layout->addWidget(Panel5);

    pnlAtivo = new QFrame(Panel4);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *ativoLayout = new QHBoxLayout(pnlAtivo);
    ativoLayout->setContentsMargins(0, 0, 0, 0);
    ativoLayout->setSpacing(12);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativoLayout->addWidget(chkAtivos);
    ativoLayout->addWidget(chkInativos);
    ativoLayout->addStretch();
    panel4Layout->addWidget(pnlAtivo);
    panel4Layout->addStretch();
    panel1Layout->addWidget(Panel4, 1);

    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(87);
    auto *radios = new QVBoxLayout(Panel3);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->setSpacing(0);
    const search::CaseButtons letterCase = search::caseButtons(Panel3);
    RadioMaiuscula = letterCase.upper;
    RadioMinuscula = letterCase.lower;
    RadioIdentico = letterCase.identical;
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    panel1Layout->addWidget(Panel3);
    layout->addWidget(Panel1);

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto *titles = new search::FilterHeader(cxGrid1);
    cxGrid1->setHorizontalHeader(titles);
    search::styleGrid(cxGrid1);
    cxGrid1->setTabKeyNavigation(false);  // Tab goes on to the next control; the arrows walk the cells
    cxGrid1->setModel(cxGrid1DBTableView1);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);  // only the check box changes, by its own click
    cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(29);
    auto *bottom = new QHBoxLayout(pnlMultiplasSelecao);
    bottom->setContentsMargins(4, 1, 4, 1);
    bottom->setSpacing(2);
    b_SelecionarTodos = pictureButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                      QStringLiteral("Selecionar Todos"), Glyph::CheckAll);
    b_DesmarcarTodos = pictureButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                     QStringLiteral("Desmarcar Todos"), Glyph::CheckNone);
    b_InverterSelecao = pictureButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                      QStringLiteral("Inverter Seleção"), Glyph::CheckInvert);
    bottom->addWidget(b_SelecionarTodos);
    bottom->addWidget(b_DesmarcarTodos);
    bottom->addWidget(b_InverterSelecao);
    bottom->addStretch();
    layout->addWidget(pnlMultiplasSelecao);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(Pesquisar1);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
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
    connect(cxGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(cxGrid1->viewport()->mapToGlobal(at)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
    Word_Search->installEventFilter(this);
    cxGrid1->installEventFilter(this);
    cxGrid1->viewport()->installEventFilter(this);

    using Self = TF_PesquisaGlobal7Report;
    connect(B_OK, &QToolButton::clicked, this, handler(this, &Self::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, handler(this, &Self::B_CancelaClick));
    connect(B_Localiza, &QToolButton::clicked, this, handler(this, &Self::B_LocalizaClick));
    connect(Pesquisar1, &QAction::triggered, this, handler(this, &Self::Pesquisar1Click));
    connect(OK1, &QAction::triggered, this, handler(this, &Self::OK1Click));
    connect(Cancela1, &QAction::triggered, this, handler(this, &Self::Cancela1Click));
    connect(Localizar1, &QAction::triggered, this, handler(this, &Self::Localizar1Click));
    connect(Word_Search, &QLineEdit::textChanged, this, handler(this, &Self::Word_SearchChange));
    connect(chkAtivos, &QCheckBox::clicked, this, handler(this, &Self::chkAtivosClick));
    connect(chkInativos, &QCheckBox::clicked, this, handler(this, &Self::chkInativosClick));
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, handler(this, &Self::cxGrid1DBTableView1DblClick));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, handler(this, &Self::b_SelecionarTodosClick));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, handler(this, &Self::b_DesmarcarTodosClick));
    connect(b_InverterSelecao, &QToolButton::clicked, this, handler(this, &Self::b_InverterSelecaoClick));
    connect(titles, &search::FilterHeader::filterChosen, this, [this] {
        // The rows shown changed: the current row stays when it is still shown, else the first one is.
        if (!cxGrid1->currentIndex().isValid()) MostraLinhaAtual(0);
        cxGrid1->setFocus();
    });
    // Rows sorted again (a title clicked, a tick in a grid sorted by the check column) or narrowed by a
    // title's filter: the current row may have moved out of sight, and it is the row Enter and Space act
    // on, so it is brought into view. Queued: the grid places the rows anew first.
    const auto keepCurrentInView = [this] {
        QMetaObject::invokeMethod(this, [this] {
            if (cxGrid1->currentIndex().isValid()) cxGrid1->scrollTo(cxGrid1->currentIndex());
        }, Qt::QueuedConnection);
    };
    connect(cxGrid1DBTableView1, &QAbstractItemModel::layoutChanged, this, keepCurrentInView);
    connect(cxGrid1DBTableView1, &QAbstractItemModel::rowsRemoved, this, keepCurrentInView);
    // The grid's current row is the data set's current row.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const QModelIndex source = cxGrid1DBTableView1->mapToSource(current);
                if (source.isValid() && cdsMain->isActive()) cdsMain->setRecNo(source.row() + 1);
            });
}

QString TF_PesquisaGlobal7Report::mensagemSemSituacao()
{
    return QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
}

void TF_PesquisaGlobal7Report::FormCreate() { LimpaParametros(); }

void TF_PesquisaGlobal7Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

// The base statement, not run.
void TF_PesquisaGlobal7Report::MontaSqlBase()
{
    cdsMain->close();
    query->setConnection(Global_Library ? Global_Library->DBXConnection : nullptr);
    query->setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                   search::kWhereMarker, search::kOrderByMarker});
}

int TF_PesquisaGlobal7Report::selField() const
{
    return cdsMain->fieldIndex(QStringLiteral("SEL"));
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::optional<QStringList> result;
    try {
        colunaVisivel.clear();
        cxGrid1DBTableView1->clearFilters();  // the header filters of a previous use
        // Each statement lists its rows in its own order: a title clicked in a previous use, on the
        // previous picker's columns, does not sort this one.
        cxGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        multiplaSelecao = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiplaSelecao);
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty()
            && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        campoSituacao = parametrosPesquisa.nomeCampoAtivo;
        pnlAtivo->setVisible(!campoSituacao.isEmpty());
        const TParametrosPesquisa parametros = parametrosPesquisa;  // the record is reset on closing

        // The columns without the rows: the first search, run as the dialog shows, lists the rows, so
        // the base statement goes with a condition that no row meets. Widths are measured again.
        MontaSqlBase();
        QStringList semLinhas = query->sql();
        search::replaceWhere(semLinhas, QStringLiteral("WHERE 1 = 0"));
        query->setSql(semLinhas);
        larguras.clear();
        conteudo.clear();
        largurasPorConteudo = false;
        cdsMain->open();
        localizaAction->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        const QList<Column> columns = cdsMain->columns();
        if (columns.size() > (multiplaSelecao ? kGridColumns : kGridColumns - 1))
            throw platform::Error(QStringLiteral("A pesquisa tem mais colunas do que a grade pode mostrar."));

        // Column list, situation and selection columns, and which grid columns show.
        ComboBox1->clear();
        int situationField = -1;
        for (int i = 0; i < columns.size(); ++i) {
            const QString upper = columns[i].name.toUpper();
            if (!campoSituacao.isEmpty() && upper == campoSituacao.toUpper()) situationField = i;
            ComboBox1->addItem(columns[i].name);
        }
        const int selectionEntry = multiplaSelecao && !columns.isEmpty()
                                       && columns[0].name.toUpper() == QLatin1String("SEL") ? 0 : -1;
        cxGrid1DBTableView1->setSituation(!campoSituacao.isEmpty(), situationField);
        if (situationField >= 0) ComboBox1->removeItem(situationField);
        colunaVisivel.clear();
        for (int i = 0; i < columns.size(); ++i) {
            const int gridColumn = multiplaSelecao ? i : i + 1;  // grid column 0 is the check box
            colunaVisivel << (gridColumn == 0 || (gridColumn <= 9 && i != situationField));
        }
        DataSource1->setCheckBoxField(0, multiplaSelecao);
        cxGrid1DBTableView1->setBlankTitleColumn(multiplaSelecao ? 0 : -1);
        // Few columns share the grid's width; more are sized to their contents.
        ajusteAoConteudo = ComboBox1->count() > 3;
        AjustaColunas();

        if (selectionEntry >= 0) ComboBox1->removeItem(selectionEntry);
        ComboBox1->setCurrentIndex(parametros.DefaultField - 1);
        ComboBox2->setCurrentIndex(parametros.DefaultOperator - 1);

        if (exec() == QDialog::Accepted) {
            result = QStringList();
            if (multiplaSelecao) {
                const int resultField = parametros.ResultField;  // SEL is field 0
                cdsMain->first();
                if (cdsMain->recordCount() == 1) {
                    result->append(cdsMain->field(resultField).asString());
                } else {
                    while (!cdsMain->eof()) {
                        if (cdsMain->fieldByName(QStringLiteral("SEL")).asInteger() == 1)
                            result->append(cdsMain->field(resultField).asString());
                        cdsMain->next();
                    }
                }
            } else if (cxGrid1DBTableView1->rowCount() == 0 && cdsMain->recordCount() > 0) {
                result->append(QString());  // every row hidden by the title filters: no current row
            } else {
                result->append(cdsMain->field(parametros.ResultField - 1).asString());
            }
            LimpaParametros();
        }
        cdsMain->close();
    } catch (const platform::Error &e) {
        // Opening failed, or reading the rows did: no message; the list so far, if any, is returned.
        falhaNaPesquisa(e.message());
    } catch (const std::exception &e) {
        falhaNaPesquisa(QString::fromUtf8(e.what()));
    } catch (...) {
        falhaNaPesquisa(QStringLiteral("exceção desconhecida"));
    }
    return result;
}

// The user sees no message for a failed search; whoever reads the log does.
void TF_PesquisaGlobal7Report::falhaNaPesquisa(const QString &motivo)
{
    qWarning("Pesquisa de seleção múltipla interrompida: %s", qUtf8Printable(motivo));
    LimpaParametros();
    cdsMain->close();
}

QString TF_PesquisaGlobal7Report::Predicado(const QString &operador, const QString &valor)
{
    const search::Predicate p = search::predicate(operador, valor);
    valorPesquisa = p.parameterValue;
    return p.text;
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::ui::centreOnOpener(this);  // over the form that opened it, not at the screen's corner
    // Runs inside the dialog's own loop, so that a search that finds one row can accept at once.
    QMetaObject::invokeMethod(this, [this] {
        if (isVisible()) platform::ui::runHandler([this] { FormShow(); }, this);
    }, Qt::QueuedConnection);
}

void TF_PesquisaGlobal7Report::FormShow()
{
    vAtualizandoCheck = false;
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    Word_Search->setFocus();
    Word_Search->selectAll();
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::done(int result)
{
    if (result != QDialog::Accepted) FormCloseQuery();
    QDialog::done(result);
}

void TF_PesquisaGlobal7Report::FormCloseQuery() { LimpaParametros(); }

void TF_PesquisaGlobal7Report::B_OKClick() { accept(); }
void TF_PesquisaGlobal7Report::OK1Click() { B_OKClick(); }
void TF_PesquisaGlobal7Report::B_CancelaClick() { reject(); }
void TF_PesquisaGlobal7Report::Cancela1Click() { B_CancelaClick(); }
void TF_PesquisaGlobal7Report::Pesquisar1Click() { B_LocalizaClick(); }

void TF_PesquisaGlobal7Report::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal7Report::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal7Report::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) Localizar1Click();
}

QString TF_PesquisaGlobal7Report::condicaoSituacao() const
{
    if (chkAtivos->isChecked() && chkInativos->isChecked()) return {};
    // The caller's column name goes into the statement: a plain name as it is, anything else quoted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    const QString name = plain.match(campoSituacao).hasMatch() ? campoSituacao : search::quotedIdentifier(campoSituacao);
    return QStringLiteral(" AND ") + name + (chkAtivos->isChecked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

void TF_PesquisaGlobal7Report::B_LocalizaClick()
{
    const bool situacao = !pnlAtivo->isHidden();
    if (situacao && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ui::showInformation(this, mensagemSemSituacao());
        return;
    }
    search::LetterCase letterCase = search::LetterCase::AsTyped;
    if (RadioMaiuscula->isChecked()) letterCase = search::LetterCase::Upper;
    else if (RadioMinuscula->isChecked()) letterCase = search::LetterCase::Lower;

    // Back to the base statement; its unfiltered rows are not fetched, since the search replaces them.
    MontaSqlBase();
    QStringList lines = query->sql();
    const QString comparison = Predicado(ComboBox2->currentText(), search::convertCase(Word_Search->text(), letterCase));
    search::replaceWhere(lines, search::whereLine(ComboBox1->currentText(), letterCase, {comparison, valorPesquisa}));
    if (situacao) lines << condicaoSituacao();
    {
        platform::ui::BusyCursor busy;
        query->setSql(lines);
        query->setParam(search::kWordParameter, valorPesquisa, ParamType::String);
        cdsMain->open();
    }
    // One row accepts at once, except when a situation box re-ran the search; otherwise the first
    // row is the current one, in the grid as in the data set.
    if (cdsMain->recordCount() == 1 && !vAtualizandoCheck) B_OKClick();
    else if (cdsMain->recordCount() >= 1) MostraLinhaAtual(0);
}

// Column visibility, applied again whenever new rows reset the grid, and widths: measured on the
// contents once per opening, at the first listing that has rows (before it, on the titles alone), and
// given back as they were to the listings of the later searches of that opening.
void TF_PesquisaGlobal7Report::AjustaColunas()
{
    QHeaderView *header = cxGrid1->horizontalHeader();
    header->setStretchLastSection(false);
    const int count = int(qMin(colunaVisivel.size(), qsizetype(cxGrid1DBTableView1->columnCount())));
    for (int i = 0; i < count; ++i) {
        cxGrid1->setColumnHidden(i, !colunaVisivel[i]);
        header->setSectionResizeMode(i, QHeaderView::Interactive);
    }
    if (multiplaSelecao && count > 0) header->setSectionResizeMode(0, QHeaderView::Fixed);
    const bool comLinhas = cxGrid1DBTableView1->rowCount() > 0;
    if (larguras.size() == count && (largurasPorConteudo || !comLinhas)) {
        for (int i = 0; i < count; ++i)
            if (colunaVisivel[i]) cxGrid1->setColumnWidth(i, larguras[i]);
        return;
    }
    MedeColunas(count);
    largurasPorConteudo = comLinhas;
}

void TF_PesquisaGlobal7Report::GuardaLarguras()
{
    const int count = int(qMin(colunaVisivel.size(), qsizetype(cxGrid1DBTableView1->columnCount())));
    larguras.clear();
    for (int i = 0; i < count; ++i) larguras << cxGrid1->columnWidth(i);
}

void TF_PesquisaGlobal7Report::MedeColunas(int count)
{
    if (ajusteAoConteudo) cxGrid1->resizeColumnsToContents();
    if (multiplaSelecao && count > 0) cxGrid1->setColumnWidth(0, kCheckColumnWidth);
    const int firstShown = multiplaSelecao ? 1 : 0;
    if (ajusteAoConteudo && firstShown < count && cxGrid1->columnWidth(firstShown) < 50)
        cxGrid1->setColumnWidth(firstShown, 50);
    if (!ajusteAoConteudo) DistribuiLarguras(true);
    GuardaLarguras();
}

bool TF_PesquisaGlobal7Report::colunasNoLugar(int count) const
{
    if (count != colunaVisivel.size() || count == 0) return false;
    for (int i = 0; i < count; ++i)
        if (cxGrid1->isColumnHidden(i) == colunaVisivel[i]) return false;
    return true;
}

// Few columns share the grid's width, each in proportion to what it shows (title and cells, measured
// once per opening like the best fit; a new width of the grid shares the same contents again).
void TF_PesquisaGlobal7Report::DistribuiLarguras(bool medir)
{
    QHeaderView *header = cxGrid1->horizontalHeader();
    const int count = int(qMin(colunaVisivel.size(), qsizetype(cxGrid1DBTableView1->columnCount())));
    const int firstShown = multiplaSelecao ? 1 : 0;
    // While new rows come in, the grid passes through states without columns or with every column
    // shown: nothing is shared until the columns are in place again.
    if (!colunasNoLugar(count) || (!medir && conteudo.size() != count)) return;
    if (medir) conteudo = QList<int>(count, 0);
    QList<int> columns, content;
    int room = cxGrid1->viewport()->width();
    for (int i = 0; i < count; ++i) {
        if (cxGrid1->isColumnHidden(i)) continue;
        if (multiplaSelecao && i == 0) {
            room -= header->sectionSize(0);  // the check column keeps its width
            continue;
        }
        if (medir) {
            const int cells = static_cast<QAbstractItemView *>(cxGrid1)->sizeHintForColumn(i);
            conteudo[i] = std::max({cells, header->sectionSizeHint(i), i == firstShown ? 50 : 0});
        }
        columns << i;
        content << conteudo[i];
    }
    const QList<int> widths = search::shareByContent(content, room);
    for (int k = 0; k < columns.size(); ++k) header->resizeSection(columns[k], widths[k]);
    GuardaLarguras();
}

void TF_PesquisaGlobal7Report::MostraLinhaAtual(int displayRow)
{
    if (displayRow >= cxGrid1DBTableView1->rowCount()) return;
    int column = 0;
    while (column < cxGrid1DBTableView1->columnCount() && cxGrid1->isColumnHidden(column)) ++column;
    cxGrid1->setCurrentIndex(cxGrid1DBTableView1->index(displayRow, column));
}

void TF_PesquisaGlobal7Report::AtualizaPorSituacao()
{
    const QScopedValueRollback updating(vAtualizandoCheck, true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::chkAtivosClick() { AtualizaPorSituacao(); }
void TF_PesquisaGlobal7Report::chkInativosClick() { AtualizaPorSituacao(); }

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    if (!cdsMain->isActive() || cdsMain->isEmpty()) return;
    if (multiplaSelecao) {
        cdsMain->edit();
        cdsMain->fieldByName(QStringLiteral("SEL")).setValue(1);
        cdsMain->post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal7Report::MarcaLinhas(Marca marca)
{
    if (!cdsMain->isActive() || cdsMain->isEmpty()) return;
    const int sel = selField();
    if (sel < 0) throw platform::Error(QStringLiteral("Campo 'SEL' não encontrado."));
    const DataSet::Bookmark atual = cdsMain->bookmark();
    // The rows the grid shows, in its order; collected first, since a grid sorted by the check column
    // reorders itself as the ticks change.
    QList<int> rows;
    for (int r = 0; r < cxGrid1DBTableView1->rowCount(); ++r)
        rows << cxGrid1DBTableView1->mapToSource(cxGrid1DBTableView1->index(r, 0)).row();
    for (int row : rows) {
        int value = marca == Marca::Todos ? 1 : 0;
        if (marca == Marca::Inverte) value = cdsMain->valueAt(row, sel).toInt() == 0 ? 1 : 0;
        cdsMain->setValueAt(row, sel, value);
    }
    cdsMain->gotoBookmark(atual);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick() { MarcaLinhas(Marca::Todos); }
void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick() { MarcaLinhas(Marca::Nenhum); }
void TF_PesquisaGlobal7Report::b_InverterSelecaoClick() { MarcaLinhas(Marca::Inverte); }

bool TF_PesquisaGlobal7Report::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGrid1->viewport() && event->type() == QEvent::Resize && !ajusteAoConteudo)
        DistribuiLarguras(false);  // the grid's width changed (the dialog resized, a scroll bar came or went)
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress && multiplaSelecao) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // Space ticks or unticks the current row, whichever of its cells is current.
            const QModelIndex current = cxGrid1->currentIndex();
            if (current.isValid()) {
                platform::ui::runHandler([&] {
                    const QModelIndex box = current.sibling(current.row(), 0);
                    const bool ticked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                    cxGrid1DBTableView1->setData(box, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                }, this);
            }
            return true;
        }
    }
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::ui::runHandler([&] { Word_SearchKeyDown(key); }, this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal7Report::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: platform::ui::runHandler([this] { OK1Click(); }, this); return;
    case Qt::Key_Escape: platform::ui::runHandler([this] { Cancela1Click(); }, this); return;
    default: QDialog::keyPressEvent(event);
    }
}
