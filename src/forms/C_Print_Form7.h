#pragma once
// TCF_Print_Form7: the base of report filter forms. Puts Visualiza (preview), Imprime (print) and Sair
// (close) on the inherited toolbar and runs the derived form's Visualiza and Imprime handlers through
// a guard: the field being edited is left first (its exit handler runs), and a click while a run is
// under way is ignored without a message.
//
// A derived form supplies its handlers by overriding B_VisualizaClick / B_ImprimeClick, or binds one
// handler to both buttons by assigning EventoVisualizaFilho and EventoImprimeFilho in its constructor
// (the sender tells the buttons apart).
#include "forms/C_Global_Form7.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace platform::report {
class Report;
}

class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget *owner = nullptr);
    ~TCF_Print_Form7() override;

    // True while a Visualiza or Imprime handler runs.
    bool BotaoClicado = false;
    // The handlers the guarded runners call, with the clicked button as the sender.
    std::function<void(QObject *Sender)> EventoVisualizaFilho;
    std::function<void(QObject *Sender)> EventoImprimeFilho;

    // Components on ToolBar1, left to right.
    QToolButton *B_Visualiza;
    QToolButton *B_Imprime;
    QWidget *Template_Separator2;
    QToolButton *B_Sair;
    // Printer set-up for derived forms that offer it (created when first shown).
    QPrintDialog *PrintDialog1 = nullptr;
    // Visualiza (Ctrl+I), Imprime (Ctrl+P), Sair (Ctrl+F4). Attached to nothing here: a derived form
    // that wants its shortcuts attaches it (and adds its actions to the form).
    QMenu *Print_PopupMenu;
    QAction *Visualiza1;
    QAction *Imprime1;
    QAction *Sair1;

    // Handlers.
    void FormCreate();
    virtual void B_VisualizaClick(QObject *Sender);  // empty here
    virtual void B_ImprimeClick(QObject *Sender);    // empty here
    void B_SairClick();
    void Visualiza1Click();
    void Imprime1Click();
    void Sair1Click();
    void B_ConfiguraClick();
    void ToolButton6Click();

    // The guarded runners bound to the two buttons.
    void ExecutaVisualiza(QObject *Sender);
    void ExecutaImprime(QObject *Sender);

    // Shows `Report` (its device set to the screen) in a preview window of its own; returns when the
    // user closes it.
    void Preview(QObject *Sender, platform::report::Report *Report);

private:
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint, const QIcon &icon);
    void executa(const std::function<void(QObject *)> &handler, QObject *sender);
    std::unique_ptr<QPrinter> printer;
};
