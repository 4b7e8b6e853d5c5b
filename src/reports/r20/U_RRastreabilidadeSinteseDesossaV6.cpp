/*
 * Shows the R20 filter window, keeps its controls consistent and turns them into the R20Filtros
 * that a run works on. The constructor creates the line list's data set, then the report with its
 * run and layout, and last the controls. FormShow then loads the production lines and the default
 * days, and needs all of these to exist. From there the handlers keep labels, colours and the two
 * date flags in step with what the user enters. A run takes its values through filtros(), while
 * exigeDatasValidas() stops the caller when a date can't be used.
 */
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"

#include "forms/NumEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/MaskedDateEdit.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/ToolButtons.h"
#include "reports/r20/R20FiltrosPadrao.h"
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20Relatorio.h"
#include "reports/r20/R20Queries.h"
#include "reports/r20/R20Run.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace platform::db;
using platform::ui::MaskedDateEdit;
using platform::ui::handler;
using platform::ui::runHandler;

namespace {
const QColor kNavy(0, 0, 128);

void setFundo(QWidget *widget, const QColor &cor)
{
    // The palette is copied and only Base, the background of an entry field, is replaced, so the
    // text and selection colours stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, cor);
    widget->setPalette(palette);
}
}  // namespace

TF_RRastreabilidadeSinteseDesossaV6::TF_RRastreabilidadeSinteseDesossaV6(QWidget *owner) : TCF_Print_Form7(owner)
{
    setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossaV6"));
    setWindowTitle(QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    setFixedSize(507, 402);

    Q_LinhaProducao = new Query(nullptr, this);
    Q_LinhaProducao->setObjectName(QStringLiteral("Q_LinhaProducao"));
    Q_LinhaProducao->setSql(r20::sqlLinhaProducao());
    cds_LinhaProducao = new ClientDataSet(this);
    cds_LinhaProducao->setObjectName(QStringLiteral("cds_LinhaProducao"));
    cds_LinhaProducao->setProvider(Q_LinhaProducao);

    // The run and the layout, joined; what the page prints of the filters is read from the window when
    // a run starts.
    relatorio = std::make_unique<r20::R20Relatorio>([this] { return filtrosImpressos(); });
    // run, layout and ppRelatorio are borrowed pointers into what relatorio holds, so none of them
    // may be used after relatorio is reset or replaced. The function given to relatorio reads the
    // window, whose controls appear only in buildWindow() below, so it must not be called before
    // then.
    run = &relatorio->run();
    run->setObjectName(QStringLiteral("run"));
    layout = &relatorio->layout();
    layout->setObjectName(QStringLiteral("layout"));
    ppRelatorio = layout->ppRelatorio;
    // The window keeps painting while a run gathers its data; the clicks wait (a second press of a
    // report button is refused by the base anyway).
    run->entrePassos = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    buildWindow();
    // Both report buttons run B_VisualizaClick; the sender tells them apart.
    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
}

// Defined here, where R20Relatorio is a complete type, because destroying relatorio has to delete
// it. As a member it goes before the base class deletes the child controls.
TF_RRastreabilidadeSinteseDesossaV6::~TF_RRastreabilidadeSinteseDesossaV6() = default;

// The helpers below create each control as a child of the window, which therefore deletes it, and
// place it in fixed pixels to suit the fixed window size. The signals are connected last, once
// every control they touch exists.
void TF_RRastreabilidadeSinteseDesossaV6::buildWindow()
{
    const auto label = [this](const char *name, const QString &caption, int left, int top) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        l->adjustSize();
        l->move(left, top);
        return l;
    };
    const auto resumo = [this](const char *name, const QString &caption, int left, int top) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, kNavy);
        l->setPalette(palette);
        // The width is fixed instead of fitted to the caption, because the text changes later and
        // a longer one must still show. 235 + 254 ends at 489, inside the window's 507.
        l->setGeometry(left, top, 254, l->sizeHint().height());
        return l;
    };
    const auto data = [this](const char *name, int left, int top, int width) {
        auto *edit = new MaskedDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(left, top, width, 21);
        return edit;
    };
    const auto caixa = [this](const char *name, const QString &caption, int left, int top, bool ticked) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        // Ticking a box here runs no handler: nothing is connected yet, and the handlers listen to
        // clicked, which setChecked does not emit. FormShow() applies the initial state instead.
        box->setChecked(ticked);
        box->adjustSize();
        box->move(left, top);
        return box;
    };
    const auto botao = [this](const char *name, int left, int top, int width, int height) {
        QToolButton *button = platform::ui::flatButton(this, QString::fromLatin1(name),
                                                       platform::ui::glyph(platform::ui::Glyph::Search),
                                                       QStringLiteral("Pesquisar (F3)"));
        button->setGeometry(left, top, width, height);
        return button;
    };
    const auto memo = [this](const char *name, int left, int top) {
        auto *edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Without wrapping, one visible line is one entry, which is how the staging splits the
        // text.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Tab moves to the next control instead of entering a tab character, which would become
        // part of a destination, since those are staged as typed.
        edit->setTabChangesFocus(true);
        edit->setGeometry(left, top, 81, 55);
        return edit;
    };

    Label1 = label("Label1", QStringLiteral("Linha Produção"), 49, 64);
    Label2 = label("Label2", QStringLiteral("Data Produção"), 52, 90);
    lblDataAbate = label("lblDataAbate", QStringLiteral("Data Abate"), 70, 114);
    Label4 = label("Label4", QStringLiteral("Tipo Peça"), 75, 138);
    Label3 = label("Label3", QStringLiteral("Ordem de Produção"), 29, 168);
    lblDestino = label("lblDestino", QStringLiteral("Destino"), 88, 223);
    Label7 = label("Label7", QStringLiteral("Produto"), 87, 284);
    // The left positions given above are replaced here and only the heights count. A caption 80
    // wide moves to 42 and ends at 122, six pixels before the fields at 128; one 130 wide would
    // start at -8 and is held at 2.
    for (QLabel *l : {Label1, Label2, lblDataAbate, Label4, Label3, lblDestino, Label7})
        l->move(qMax(2, 122 - l->width()), l->y());  // right-aligned: every caption ends before its field
    lblOrdemProducao = resumo("lblOrdemProducao", QStringLiteral("<Todas>"), 235, 168);
    lblDestinos = resumo("lblDestinos", QStringLiteral("<Todos>"), 235, 226);
    txtProduto = resumo("txtProduto", QStringLiteral("<Todos>"), 235, 284);

    dblLinhaProducao = new QComboBox(this);
    dblLinhaProducao->setObjectName(QStringLiteral("dblLinhaProducao"));
    dblLinhaProducao->setGeometry(128, 61, 353, 21);
    dtDataInicio = data("dtDataInicio", 128, 86, 109);
    dtDataFim = data("dtDataFim", 247, 86, 112);
    cbFiltrarDataProducao = caixa("cbFiltrarDataProducao", QString(), 365, 89, true);
    cbFiltrarDataProducao->setToolTip(QStringLiteral("Filtrar pela data de produção"));
    dtDataAbateInicio = data("dtDataAbateInicio", 128, 110, 109);
    dtDataAbateFim = data("dtDataAbateFim", 247, 110, 112);
    cbFiltrarDataAbate = caixa("cbFiltrarDataAbate", QString(), 365, 112, false);
    cbFiltrarDataAbate->setToolTip(QStringLiteral("Filtrar pela data de abate"));
    cbTraseiro = caixa("cbTraseiro", QStringLiteral("Traseiro"), 128, 138, true);
    cbPontaAgulha = caixa("cbPontaAgulha", QStringLiteral("Ponta de Agulha"), 200, 138, true);
    cbDianteiro = caixa("cbDianteiro", QStringLiteral("Dianteiro"), 308, 139, true);
    edtOrdemProducao = memo("edtOrdemProducao", 128, 164);
    btnOrdemProducao = botao("btnOrdemProducao", 212, 164, 21, 21);
    edtDestinos = memo("edtDestinos", 128, 222);
    b_pesquisaDestino = botao("b_pesquisaDestino", 212, 222, 21, 22);
    edtProduto = new TNumEdit(this);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setDecimals(0);
    edtProduto->setShowSeparator(false);
    edtProduto->setAlignment(Qt::AlignRight);
    edtProduto->setValue(0);
    edtProduto->setGeometry(128, 280, 81, 21);
    btnProduto = botao("btnProduto", 212, 280, 21, 20);
    chkTotalizarPorHabilitacao =
        caixa("chkTotalizarPorHabilitacao", QStringLiteral("Agrupar Entradas por Tipo Peça e Habilitação"), 128, 312, false);
    chkAssinaturas = caixa("chkAssinaturas", QStringLiteral("Exibir Assinaturas"), 128, 331, true);
    cbQuebraLoteEUA = caixa("cbQuebraLoteEUA", QStringLiteral("Quebra por Lote EUA"), 128, 350, false);
    ChkOpsSemSaida = caixa("ChkOpsSemSaida", QStringLiteral("Exibir OPs que não possuem Saídas"), 128, 370, true);
    // Hidden but still ticked, and filtros() reads it all the same. Unless code unticks it, each
    // run also stages the orders without outputs under key 4.
    ChkOpsSemSaida->setVisible(false);

    // Tab order: the toolbar strip first, then the controls in the window's order.
    QWidget *ordem[] = {dblLinhaProducao, dtDataInicio, dtDataFim, cbFiltrarDataProducao, dtDataAbateInicio,
                        dtDataAbateFim, cbFiltrarDataAbate, cbTraseiro, cbPontaAgulha, cbDianteiro,
                        edtOrdemProducao, edtDestinos, edtProduto, chkTotalizarPorHabilitacao, chkAssinaturas,
                        cbQuebraLoteEUA, ChkOpsSemSaida};
    // Each call places one control right after its predecessor, so the pairs must be linked from
    // first to last. The search buttons are not in this chain; F3 reaches them from their fields.
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // clicked reports a click and not a change made by setChecked. Code that sets either filter
    // box must therefore call the matching handler itself, or the date fields and the flag keep
    // their old state.
    connect(cbFiltrarDataProducao, &QCheckBox::clicked, this,
            [this] { runHandler([this] { cbFiltrarDataProducaoClick(cbFiltrarDataProducao); }, this); });
    connect(cbFiltrarDataAbate, &QCheckBox::clicked, this,
            [this] { runHandler([this] { cbFiltrarDataAbateClick(cbFiltrarDataAbate); }, this); });
    connect(btnOrdemProducao, &QToolButton::clicked, this,
            handler(this, &TF_RRastreabilidadeSinteseDesossaV6::btnOrdemProducaoClick));
    connect(b_pesquisaDestino, &QToolButton::clicked, this,
            handler(this, &TF_RRastreabilidadeSinteseDesossaV6::b_pesquisaDestinoClick));
    connect(btnProduto, &QToolButton::clicked, this, handler(this, &TF_RRastreabilidadeSinteseDesossaV6::btnProdutoClick));
    connect(edtProduto, &TNumEdit::OnExit, this, handler(this, &TF_RRastreabilidadeSinteseDesossaV6::edtProdutoExit));
    // The key arrives by reference and is set to 0 before the picker opens, marking F3 as used;
    // other keys go through unchanged. The two memos get their F3 in eventFilter() instead.
    connect(edtProduto, &TNumEdit::OnKeyDown, this, [this](int &key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3) return;
        key = 0;
        btnProduto->click();
    });
}

void TF_RRastreabilidadeSinteseDesossaV6::showEvent(QShowEvent *event)
{
    // When the program hides the window and shows it again, FormShow() runs again: the line and
    // the days return to their defaults, while it leaves the memos, the product and the ticks
    // alone.
    TCF_Print_Form7::showEvent(event);
    if (event->spontaneous()) return;  // a window brought back from the task bar is not shown again
    runHandler([this] { FormShow(); }, this);
}

// The form sees every event of the application (the base's key preview): only its own controls count.
bool TF_RRastreabilidadeSinteseDesossaV6::eventFilter(QObject *watched, QEvent *event)
{
    // F3, with or without Shift, opens the picker of the memo that has the focus.
    if (event->type() == QEvent::KeyPress && (watched == edtOrdemProducao || watched == edtDestinos)) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
            (watched == edtOrdemProducao ? btnOrdemProducao : b_pesquisaDestino)->click();
            // Consumed, so neither the memo nor the base class handles the same F3 again.
            return true;
        }
    }
    // The event is not consumed here, since the memo needs its own focus change to stop editing.
    // It also comes when another window takes the focus, so the exit handlers may run repeatedly;
    // they work out the label from the text alone.
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtOrdemProducao) runHandler([this] { edtOrdemProducaoExit(); }, this);
        else if (watched == edtDestinos) runHandler([this] { edtDestinosExit(); }, this);
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

void TF_RRastreabilidadeSinteseDesossaV6::FormShow()
{
    // Taken at each showing because the session may have connected again since the last one.
    Q_LinhaProducao->setConnection(Global_Library ? Global_Library->DBXConnection : nullptr);
    // Closing first makes open() run the query again, so the list shows the lines as they are now.
    cds_LinhaProducao->close();
    cds_LinhaProducao->open();
    dblLinhaProducao->clear();
    const int chave = cds_LinhaProducao->fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"));
    const int descricao = cds_LinhaProducao->fieldIndex(QStringLiteral("DESCRICAO"));
    for (int row = 0; row < cds_LinhaProducao->recordCount(); ++row)
        dblLinhaProducao->addItem(cds_LinhaProducao->valueAt(row, descricao).toString(),
                                  cds_LinhaProducao->valueAt(row, chave).toInt());

    // Drops production orders that earlier work left under key 1; a run stages its own list again.
    LimpaClausulaIn(1);
    // Selects the entry whose key is 0. If the list has none, nothing is selected and
    // chaveLinhaProducao() still returns 0, so both cases mean no single line.
    setChaveLinhaProducao(0);

    // The days come from the date GetDataHoraServidor() returns, not from this computer's clock,
    // and overwrite days entered before an earlier closing.
    const r20::R20Filtros padrao = r20::filtrosPadrao(GetDataHoraServidor().date());
    dtDataInicio->setDate(padrao.dataInicio);
    dtDataFim->setDate(padrao.dataFim);
    dtDataAbateInicio->setDate(padrao.dataAbateInicio);
    dtDataAbateFim->setDate(padrao.dataAbateFim);

    // The handlers ignore their sender, so null will do. These calls bring the fields' state and
    // the flags in line with the boxes: with the initial ticks, production dates are open and
    // slaughter dates are greyed.
    cbFiltrarDataAbateClick(nullptr);
    cbFiltrarDataProducaoClick(nullptr);
}

int TF_RRastreabilidadeSinteseDesossaV6::chaveLinhaProducao() const
{
    // With no selection the key is 0, for which the run adds no condition on one line and takes
    // those of the permitted companies.
    return dblLinhaProducao->currentIndex() < 0 ? 0 : dblLinhaProducao->currentData().toInt();
}

void TF_RRastreabilidadeSinteseDesossaV6::setChaveLinhaProducao(int chave)
{
    // findData gives -1 for a key that is not in the list, and that clears the selection instead
    // of keeping the old one.
    dblLinhaProducao->setCurrentIndex(dblLinhaProducao->findData(chave));
}

void TF_RRastreabilidadeSinteseDesossaV6::cbFiltrarDataProducaoClick(QObject *)
{
    HabilitaDataProducao(cbFiltrarDataProducao->isChecked());
}

void TF_RRastreabilidadeSinteseDesossaV6::cbFiltrarDataAbateClick(QObject *)
{
    HabilitaDataAbate(cbFiltrarDataAbate->isChecked());
}

void TF_RRastreabilidadeSinteseDesossaV6::HabilitaDataProducao(bool on)
{
    for (MaskedDateEdit *edit : {dtDataInicio, dtDataFim}) {
        edit->setEnabled(on);
        // The grey is read from the window's palette, not the field's, whose Base this very call
        // changes. A greyed field keeps its date, which comes back into use when the box is ticked
        // again.
        setFundo(edit, on ? QColor(Qt::white) : palette().color(QPalette::Button));
    }
    filtrarDataProducao = on ? 1 : 0;
}

void TF_RRastreabilidadeSinteseDesossaV6::HabilitaDataAbate(bool on)
{
    for (MaskedDateEdit *edit : {dtDataAbateInicio, dtDataAbateFim}) {
        edit->setEnabled(on);
        setFundo(edit, on ? QColor(Qt::white) : palette().color(QPalette::Button));
    }
    filtrarDataAbate = on ? 1 : 0;
}

void TF_RRastreabilidadeSinteseDesossaV6::edtOrdemProducaoExit()
{
    // Any typed text clears the caption, since the memo then shows the selection itself.
    lblOrdemProducao->setText(edtOrdemProducao->toPlainText().trimmed().isEmpty() ? QStringLiteral("<Todas>") : QString());
}

void TF_RRastreabilidadeSinteseDesossaV6::edtDestinosExit()
{
    lblDestinos->setText(edtDestinos->toPlainText().trimmed().isEmpty() ? QStringLiteral("<Todos>") : QString());
}

void TF_RRastreabilidadeSinteseDesossaV6::exigeDatasValidas()
{
    // Dates whose filter is off are checked too, because the run binds all four whichever boxes
    // are ticked, and an invalid one would be bound as the zero date.
    for (MaskedDateEdit *edit : {dtDataInicio, dtDataFim, dtDataAbateInicio, dtDataAbateFim}) {
        if (edit->hasValidDate()) continue;
        // The field being edited was refused, with its message, as the run or picker took the focus.
        if (!edit->refusalPending()) edit->confirmDate();
        // Thrown even when confirmDate() returns, so the caller can't go on with an unusable date.
        // The abort stays silent because the field has its own message.
        throw platform::ui::SilentAbort();
    }
}

int TF_RRastreabilidadeSinteseDesossaV6::AgrupaPorHabilitacao() const
{
    return chkTotalizarPorHabilitacao->isChecked() ? 1 : 0;
}

r20::R20Filtros TF_RRastreabilidadeSinteseDesossaV6::filtros() const
{
    // A copy of the window at this moment. The run keeps its own copy too, so repainting between
    // steps can't change the filters halfway.
    r20::R20Filtros f;
    f.linhaProducao = chaveLinhaProducao();
    f.dataInicio = dtDataInicio->date();
    f.dataFim = dtDataFim->date();
    f.filtrarDataProducao = cbFiltrarDataProducao->isChecked();
    f.dataAbateInicio = dtDataAbateInicio->date();
    f.dataAbateFim = dtDataAbateFim->date();
    f.filtrarDataAbate = cbFiltrarDataAbate->isChecked();
    f.traseiro = cbTraseiro->isChecked();
    f.pontaAgulha = cbPontaAgulha->isChecked();
    f.dianteiro = cbDianteiro->isChecked();
    // The memos go over unparsed: the staging skips blank lines and reports one that is no number,
    // so "10", a blank line and "20" give orders 10 and 20.
    f.ordensProducao = edtOrdemProducao->toPlainText();
    f.destinos = edtDestinos->toPlainText();
    // Passed as a number, not as the code. The run looks up the stored text, so 2007 can find a
    // product written "02007".
    f.produto = edtProduto->Value();
    f.totalizarPorHabilitacao = AgrupaPorHabilitacao() == 1;
    f.assinaturas = chkAssinaturas->isChecked();
    f.quebraLoteEua = cbQuebraLoteEUA->isChecked();
    f.opsSemSaida = ChkOpsSemSaida->isChecked();
    return f;
}
