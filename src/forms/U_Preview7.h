#pragma once
// TCF_Preview7: the library's preview window. A maximised modal window around the report viewer
// (ppViewer1) with page navigation, the page-number field, the zoom list, the status line, and the
// print and close commands. The report is generated into the viewer when the page field is first
// entered in each showing. Beyond the page keys: a search over every page (Ctrl+F, F3, Shift+F3) and
// the report's outline beside the pages.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QFrame;
class QToolBar;
class QToolButton;
class TNumEdit;

namespace platform::report {
class Report;
class Viewer;
}

class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget *owner = nullptr);
    ~TCF_Preview7() override;

    // Binds the viewer to the report (its device set to the screen) and shows the window modally;
    // returns when the window closes.
    void Execute(platform::report::Report *report);
    // Shows the pages of a report archive (.raf) modally, as they were generated; they page, zoom and
    // print like a report's. Throws ReportError (corrupt, truncated or newer archive) before showing.
    void ExecuteArquivo(const QString &fileName);
    // Replaces what the window shows by an archive's pages.
    void AbreArquivo(const QString &fileName);

    // Components.
    QToolBar *ToolBar1;
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QFrame *Panel2;
    QLabel *Label1;  // "Paginação"
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    TNumEdit *NumEdit1;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    QFrame *Panel3;
    QLabel *Label2;  // "Zoom"
    QComboBox *AdrockComboBox1;
    platform::report::Viewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;
    QMenu *PopupMenu1;
    // Finding a text and the outline.
    QToolButton *B_Localiza;  // shows the search bar
    QToolButton *B_Indice;    // shows or hides the outline (checkable)
    QFrame *Panel4;           // the search bar, above the status line; hidden until asked for
    QLabel *Label3;           // "Localizar:"
    QLineEdit *edtLocaliza;
    QToolButton *B_LocalizaAnterior;
    QToolButton *B_LocalizaProxima;
    QToolButton *B_FechaLocaliza;

    // True once the report has been generated into the viewer in the current showing.
    bool Executed = false;

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Sair1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Abrirarquivo1Click();
    void B_LocalizaClick();         // the search bar, its field focused and selected
    void B_IndiceClick();
    void edtLocalizaReturn(bool previous);  // a new text is searched; the same one goes on
    void B_LocalizaProximaClick();  // F3
    void B_LocalizaAnteriorClick(); // Shift+F3
    void B_FechaLocalizaClick();    // Esc in the field: the bar closes, the marks go

    // Closing the window (Sair, Esc, the close box) stops a run that is still making pages.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildWindow();
    void showMaximizedModal();
    int verticalBottom() const;
};
