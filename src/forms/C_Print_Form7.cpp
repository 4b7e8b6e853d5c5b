/*
 * Builds the common toolbar and menu of a report filter form and funnels its two run buttons
 * through one guard. A click on either goes through runHandler to executa, which takes the focus
 * off the edited field, checks BotaoClicado and then calls the handler stored in the matching
 * std::function. Menu actions click the toolbar buttons instead of calling handlers, so both
 * routes meet the same guard. Derived forms plug in by override or by assigning the std::function
 * members, and can call Preview to show a finished report modally.
 */
#include "forms/C_Print_Form7.h"

#include "forms/U_Preview7.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/SilentAbort.h"
#include "platform/ui/ToolButtons.h"

#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

using platform::ui::Glyph;

TCF_Print_Form7::TCF_Print_Form7(QWidget *owner) : TCF_Global_Form7(owner)
{
    setObjectName(QStringLiteral("CF_Print_Form7"));
    setWindowTitle(QStringLiteral("Relatorio"));

    // The order of these calls is the left-to-right order on the toolbar, because addButton
    // appends to ToolBar1, which the base constructor must already have created.
    B_Visualiza = addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                            QStringLiteral("Exibir o relatório em vídeo"), platform::ui::glyph(Glyph::Preview));
    B_Imprime = addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprimir o relatório"), platform::ui::glyph(Glyph::Print));
    Template_Separator2 = new QWidget(ToolBar1);
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    Template_Separator2->setFixedWidth(8);
    ToolBar1->addWidget(Template_Separator2);
    B_Sair = addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                       platform::ui::glyph(Glyph::Exit));

    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    Visualiza1 = Print_PopupMenu->addAction(QStringLiteral("&Visualiza"));
    Visualiza1->setObjectName(QStringLiteral("Visualiza1"));
    Visualiza1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    Imprime1 = Print_PopupMenu->addAction(QStringLiteral("&Imprime"));
    Imprime1->setObjectName(QStringLiteral("Imprime1"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Print_PopupMenu->addSeparator();
    Sair1 = Print_PopupMenu->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    using platform::ui::handler;
    connect(Visualiza1, &QAction::triggered, this, handler(this, &TCF_Print_Form7::Visualiza1Click));
    connect(Imprime1, &QAction::triggered, this, handler(this, &TCF_Print_Form7::Imprime1Click));
    connect(Sair1, &QAction::triggered, this, handler(this, &TCF_Print_Form7::Sair1Click));
    connect(B_Sair, &QToolButton::clicked, this, handler(this, &TCF_Print_Form7::B_SairClick));

    // Runs before the derived constructor's body, so the defaults set there are in place first and
    // an assignment made in that body replaces them.
    FormCreate();
}

TCF_Print_Form7::~TCF_Print_Form7()
{
    // The printer member is destroyed right after this body, but child widgets go later, in the
    // QWidget destructor; left to that, the dialog would outlive its printer. Deleting null is
    // harmless when the dialog was never opened.
    delete PrintDialog1;  // before the printer it works on
}

QToolButton *TCF_Print_Form7::addButton(const QString &name, const QString &caption, const QString &hint,
                                        const QIcon &icon)
{
    QToolButton *button = platform::ui::captionButton(ToolBar1, name, caption, icon, hint, true);
    ToolBar1->addWidget(button);
    return button;
}

// Call once: a second call would connect each button again, and one click would then run its
// handler twice.
void TCF_Print_Form7::FormCreate()
{
    // The handlers are looked up when called, so an override in the derived form is the one that runs.
    if (!EventoVisualizaFilho) EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    if (!EventoImprimeFilho) EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    // The lambda reads EventoVisualizaFilho at click time through ExecutaVisualiza, so a handler
    // assigned after this connect still takes effect.
    connect(B_Visualiza, &QToolButton::clicked, this,
            [this] { platform::ui::runHandler([this] { ExecutaVisualiza(B_Visualiza); }, this); });
    connect(B_Imprime, &QToolButton::clicked, this,
            [this] { platform::ui::runHandler([this] { ExecutaImprime(B_Imprime); }, this); });
    BotaoClicado = false;
}

void TCF_Print_Form7::B_VisualizaClick(QObject *) {}
void TCF_Print_Form7::B_ImprimeClick(QObject *) {}

void TCF_Print_Form7::ExecutaVisualiza(QObject *Sender) { executa(EventoVisualizaFilho, Sender); }
void TCF_Print_Form7::ExecutaImprime(QObject *Sender) { executa(EventoImprimeFilho, Sender); }

void TCF_Print_Form7::executa(const std::function<void(QObject *)> &handler, QObject *sender)
{
    // Leaving the edited field runs its exit handler now, whatever it decides.
    if (QWidget *focused = focusWidget()) focused->clearFocus();
    // Then no field is active: the form itself holds the focus, unless the exit handler took it back
    // (a date it refused). So keys typed after the run (the preview closed, the print sent, a message
    // answered) reach no filter, where Qt would otherwise give the window, active again, its first field.
    if (!focusWidget()) setFocus(Qt::OtherFocusReason);
    // Thrown before the rollback below exists, so a refused click leaves the flag true for the run
    // still under way.
    if (BotaoClicado) throw platform::ui::SilentAbort();
    // Restores false on return and also when the handler throws; otherwise one failed run would
    // block both buttons for good.
    const QScopedValueRollback clicked(BotaoClicado, true);
    if (handler) handler(sender);
}

void TCF_Print_Form7::B_SairClick() { close(); }
// QToolButton::click does nothing on a disabled button, so disabling B_Visualiza also stops its
// menu action.
void TCF_Print_Form7::Visualiza1Click() { B_Visualiza->click(); }
void TCF_Print_Form7::Imprime1Click() { B_Imprime->click(); }
void TCF_Print_Form7::Sair1Click() { B_Sair->click(); }
void TCF_Print_Form7::ToolButton6Click() { close(); }

void TCF_Print_Form7::B_ConfiguraClick()
{
    if (!PrintDialog1) {
        // The dialog keeps a plain pointer to this printer, so the printer is made first; both are
        // then reused, which carries the chosen settings over to the next opening.
        printer = std::make_unique<QPrinter>();
        PrintDialog1 = new QPrintDialog(printer.get(), this);
        PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
        PrintDialog1->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    PrintDialog1->exec();
}

void TCF_Print_Form7::Preview(QObject *, platform::report::Report *Report)
{
    // The window lives on the stack because Execute blocks until it closes. Report is borrowed and
    // must stay alive until then; Execute detaches it from the viewer before returning.
    TCF_Preview7 preview(this);
    preview.Execute(Report);
}
