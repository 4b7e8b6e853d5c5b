#pragma once
// TF_PesquisaGlobal7Report: the modal lookup dialog of the report forms' pickers. The caller fills
// parametrosPesquisa just before Open(); the dialog lists the statement's rows, narrows them with the
// word search of TF_PesquisaGlobal7, optionally filters them by an active/inactive situation column
// and lets the user tick several rows, and returns the chosen keys as texts. The parameters are reset
// after every use. One instance, F_PesquisaGlobal7Report, is created when the library starts.
#include "search/C_PesquisaGlobal7.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QModelIndex;

namespace search {
class PesquisaGridModel;
}

struct TParametrosPesquisa {
    QString Sql;                         // the caller's SELECT
    int ResultField = 1;                 // 1-based returned column, counted after SEL in multiple selection
    int DefaultField = 2;                // 1-based entry of the search-column list preselected
    int DefaultOperator = 3;             // 1-based match mode preselected ("Contendo")
    QString nomeCampoAtivo;              // the situation column (1 active, 0 inactive); empty: none
    pgStyle Style = pgWordSearch;        // not consulted: this dialog always offers the word search
    bool utilizaMultiplasSelecao = false;  // check-box column and the select all / none / invert buttons
};

class TF_PesquisaGlobal7Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog modally. Returns no list when the user cancels or when opening fails (no
    // message then); otherwise the chosen values as texts: in single selection the current row's; in
    // multiple selection the one row's when the result has exactly one, else every ticked row's, in
    // the statement's row order (an empty list when none is ticked). The caller owns the list.
    std::optional<QStringList> Open();

    // As TF_PesquisaGlobal7::Predicado.
    QString Predicado(const QString &operador, const QString &valor);

    // Components.
    QFrame *Panel_ToolBar;
    QToolBar *ToolBar2;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QFrame *Panel1;
    QFrame *Panel4;
    QFrame *Panel5;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QFrame *Panel3;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QTableView *cxGrid1;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;
    platform::db::Query *query;
    platform::db::ClientDataSet *cdsMain;
    platform::db::DataSetModel *DataSource1;
    search::PesquisaGridModel *cxGrid1DBTableView1;  // the grid's rows in display order, with colours

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void B_OKClick();
    void OK1Click();
    void B_CancelaClick();
    void Cancela1Click();
    void B_LocalizaClick();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // The message when the situation filter has neither box ticked.
    static QString mensagemSemSituacao();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void buildWindow();
    void MontaSqlBase();
    void LimpaParametros();
    void falhaNaPesquisa(const QString &motivo);  // logs it, then as after a run: parameters cleared, rows closed
    void MarcaLinhas(Marca marca);
    void AtualizaPorSituacao();
    void MostraLinhaAtual(int displayRow);
    void AjustaColunas();
    void MedeColunas(int count);
    void GuardaLarguras();
    void DistribuiLarguras(bool medir);
    bool colunasNoLugar(int count) const;
    QString condicaoSituacao() const;
    int selField() const;

    bool vAtualizandoCheck = false;
    bool multiplaSelecao = false;
    QList<bool> colunaVisivel;  // per statement column
    bool ajusteAoConteudo = false;
    QList<int> larguras;               // per grid column, as measured in this opening
    bool largurasPorConteudo = false;  // measured on rows, not on the titles alone
    QList<int> conteudo;               // stretched columns: the width each one's content asks for
    QString campoSituacao;
    QAction *localizaAction = nullptr;
    QString valorPesquisa;
};

extern TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;
