#pragma once
// TF_RRastreabilidadeSinteseDesossaV6: the filter window of report R20, "R20 - Rastreabilidade -
// Sintese de Produção (Desossa)". The user picks the production line, the production and slaughter
// ranges (each switched by its box), piece types, production orders, destinations, a product and the
// layout options, then runs the report with Visualiza (preview) or Imprime (print dialog).
//
// The unit is split by concern: this file and U_RRastreabilidadeSinteseDesossaV6.cpp (window, show,
// switches, labels, keys), ..._Pesquisas.cpp (the three pickers and the product field) and
// ..._Execucao.cpp (the run, its output and the show export's ExibeRelatorio). The data side of a run
// is TR20Run.
#include "forms/C_Print_Form7.h"
#include "reports/r20/R20Filtros.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TNumEdit;

namespace platform::db {
class ClientDataSet;
class Query;
}
namespace platform::report {
class Report;
}
namespace platform::ui {
class MaskedDateEdit;
}

namespace r20 {
class TR20Layout;
class TR20Run;
struct R20FiltrosImpressos;
class R20Relatorio;
}

class TF_RRastreabilidadeSinteseDesossaV6 : public TCF_Print_Form7 {
    Q_OBJECT
public:
    explicit TF_RRastreabilidadeSinteseDesossaV6(QWidget *owner = nullptr);
    ~TF_RRastreabilidadeSinteseDesossaV6() override;

    // Controls, in tab order.
    QComboBox *dblLinhaProducao;  // key: the line's ID_LINHA_PRODUCAO (item data); 0 is "<Todas>"
    platform::ui::MaskedDateEdit *dtDataInicio;
    platform::ui::MaskedDateEdit *dtDataFim;
    QCheckBox *cbFiltrarDataProducao;
    platform::ui::MaskedDateEdit *dtDataAbateInicio;
    platform::ui::MaskedDateEdit *dtDataAbateFim;
    QCheckBox *cbFiltrarDataAbate;
    QCheckBox *cbTraseiro;
    QCheckBox *cbPontaAgulha;
    QCheckBox *cbDianteiro;
    QPlainTextEdit *edtOrdemProducao;
    QToolButton *btnOrdemProducao;
    QPlainTextEdit *edtDestinos;
    QToolButton *b_pesquisaDestino;
    TNumEdit *edtProduto;
    QToolButton *btnProduto;
    QCheckBox *chkTotalizarPorHabilitacao;
    QCheckBox *chkAssinaturas;
    QCheckBox *cbQuebraLoteEUA;
    QCheckBox *ChkOpsSemSaida;  // hidden, always ticked
    // Labels.
    QLabel *Label1, *Label2, *lblDataAbate, *Label4, *Label3, *lblOrdemProducao, *lblDestino, *lblDestinos,
        *Label7, *txtProduto;

    // The line list.
    platform::db::Query *Q_LinhaProducao;
    platform::db::ClientDataSet *cds_LinhaProducao;

    // The run and its layout, joined (owned); run and layout are its parts.
    std::unique_ptr<r20::R20Relatorio> relatorio;
    // The report's data side: queries, client data sets, staging and the run's flags.
    r20::TR20Run *run;
    // The report: its layout and handlers (ppRelatorio is layout->ppRelatorio).
    r20::TR20Layout *layout;
    platform::report::Report *ppRelatorio;

    // Fields.
    qint16 filtrarDataAbate = 0;
    qint16 filtrarDataProducao = 0;

    // Handlers and routines.
    void FormShow();
    void cbFiltrarDataProducaoClick(QObject *Sender);
    void cbFiltrarDataAbateClick(QObject *Sender);
    void btnOrdemProducaoClick();
    void InsereOrdemProducao();
    void edtOrdemProducaoExit();
    void b_pesquisaDestinoClick();
    void edtDestinosExit();
    void btnProdutoClick();
    void edtProdutoExit();
    int AgrupaPorHabilitacao() const;
    void B_VisualizaClick(QObject *Sender) override;

    // The line list's key.
    int chaveLinhaProducao() const;
    void setChaveLinhaProducao(int chave);
    // The controls' values as the run reads them.
    r20::R20Filtros filtros() const;
    // What the report's handlers read of the form when a run starts.
    r20::R20FiltrosImpressos filtrosImpressos() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void HabilitaDataProducao(bool on);
    void HabilitaDataAbate(bool on);
    void preparaDados();
    // A run or the order picker goes on only while the four date fields hold existing dates; a field
    // that was not refused as it lost the focus is refused now.
    void exigeDatasValidas();
    // The same for the product: a code that no product has is refused (its message, unless the field
    // just refused it as the run took the focus) and the run stops.
    void exigeProdutoValido();
    bool mostraProduto();  // the product's caption for the field's code; false when there is none
    void recusaProduto();
    bool primeiraExibicao = true;
    bool m_recusaProdutoPendente = false;
};

namespace r20 {

// The show export's behaviour for a new form: a modal show first compares the server's clock with the
// local one (more than 3 hours apart: a warning and no form) and destroys the form when it closes; a
// modeless show returns at once and leaves the form to its owner.
void ExibeRelatorio(TF_RRastreabilidadeSinteseDesossaV6 *form, bool modal);

// The two clocks as day counts are no more than 0.125 day (3 hours) apart, either way.
bool relogiosProximos(const QDateTime &servidor, const QDateTime &local);

// The local clock ExibeRelatorio compares with (tests replace it).
extern std::function<QDateTime()> relogioLocal;

}  // namespace r20
