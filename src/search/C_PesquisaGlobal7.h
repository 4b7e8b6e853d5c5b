#pragma once
// TF_PesquisaGlobal7: the modal single-selection lookup dialog. Open() wraps the caller's SELECT,
// lists its rows in a read-only grid, lets the user narrow them by a word matched against one column
// (nine match modes, three case options) and sort by a column title, and returns one column's value
// of the accepted row. One instance, F_PesquisaGlobal7, is created when the library starts; every
// call reuses it. Its statements run on Global_Library->DBXConnection.
#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace platform::db {
class ClientDataSet;
class DataSetModel;
class Query;
}

// The dialogs' layout style: word search (search panel, Localizar and F3) or pick only.
enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal7 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Shows the dialog modally. ResultField and DefaultField are 1-based positions among all result
    // columns (ROWID included); DefaultOperator is the 1-based match mode (3 = "Contendo"); OrderField
    // names the column of the first sort, or is empty. Returns the value of column ResultField of the
    // accepted row, or a null QVariant when the user cancels or no row is current. A statement that
    // fails on its first run raises its database error and the dialog is not shown.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    // The comparison part of the WHERE line for a match mode and the (case-converted) word, e.g.
    // "LIKE :PALAVRA_PESQUISA". The word is not part of it: it is kept as the value that the next
    // search binds to the parameter.
    QString Predicado(const QString &operador, const QString &valor);

    // Components.
    QFrame *Panel_ToolBar;
    QToolBar *ToolBar2;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QFrame *Panel1;
    QComboBox *ComboBox1;  // search column
    QComboBox *ComboBox2;  // match mode
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QTableView *DBGrid1;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;
    platform::db::Query *query;
    platform::db::ClientDataSet *cdsMain;
    platform::db::DataSetModel *DataSource1;

    // Layout chosen by the last Open: 1 word search, 0 pick only.
    int Tag = 0;

    // Handlers.
    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Localizar1Click();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void cdsMainAfterOpen();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void reopen(const QStringList &lines);
    void showCurrentRow();
    QAction *localizaAction = nullptr;  // shows and hides B_Localiza on the tool bar
    QString valorPesquisa;              // the parameter value of the last Predicado
};

// The one instance (owned by the library's owner window); null before start-up and after LibExit.
extern TF_PesquisaGlobal7 *F_PesquisaGlobal7;
