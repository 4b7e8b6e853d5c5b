// TCF_Print_Form7: its toolbar, the guarded Visualiza and Imprime runs, the pop-up menu, the printer
// dialog and the preview, on a small filter form derived from it.
#include "forms/C_Print_Form7.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview7.h"
#include "platform/db/DbTypes.h"
#include "platform/report/Report.h"
#include "platform/ui/HandlerDispatch.h"
#include "platform/ui/MessageBoxes.h"
#include "support/ModalDriver.h"
#include "platform/ui/SilentAbort.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A report filter form as a descendant writes one: a product field with an exit handler, and its
// own Visualiza handler.
struct FilterForm : TCF_Print_Form7 {
    // Both fields have the form as parent, which deletes them, so a test that puts the form on the
    // stack has nothing to release.
    TNumEdit *edtProduto = new TNumEdit(this);
    QLineEdit *edtOutro = new QLineEdit(this);
    QStringList log;
    // Hooks that a test sets to act inside a handler. Both start empty, and the handlers test them
    // before the call because calling an empty std::function throws. With no hook set, a handler
    // leaves just its log entry.
    std::function<void(QObject *)> onVisualiza;
    std::function<void()> onExit;

    FilterForm()
    {
        edtProduto->setObjectName("edtProduto");
        edtProduto->setGeometry(128, 61, 81, 21);
        edtOutro->setGeometry(128, 90, 81, 21);
        // The entry is logged before the hook runs, so a hook that throws still leaves proof that
        // the exit took place. The exception then meets runHandler and not Qt's signal code, which
        // exceptions must not cross.
        connect(edtProduto, &TNumEdit::OnExit, this, [this] {
            platform::ui::runHandler([this] {
                log << "edtProdutoExit";
                if (onExit) onExit();
            }, this);
        });
    }
    // Logs who started the run and whether BotaoClicado was set at that moment. A run started by
    // the Visualiza button while the guard is held gives "Visualiza:B_Visualiza (guarded)", and
    // the suffix is absent when the guard is off. Sender is dereferenced, so it must not be null.
    void B_VisualizaClick(QObject *Sender) override
    {
        log << "Visualiza:" + Sender->objectName() + (BotaoClicado ? " (guarded)" : "");
        if (onVisualiza) onVisualiza(Sender);
    }
};

// Shows the form active, with the focus in its second field and nothing logged yet.
void showActive(FilterForm *form)
{
    form->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Showing the form can put the focus in edtProduto first, and moving it on would then log an
    // exit. The log is therefore cleared last, after the focus has settled in edtOutro.
    form->edtOutro->setFocus();
    form->log.clear();
}

}  // namespace

// Every test builds its own form, so no log, hook or guard state passes from one to the next.
// Where a ModalDriver is used it is declared before the form, so it is destroyed after it and is
// still there while the form goes away.
class tst_PrintForm : public QObject {
    Q_OBJECT
private slots:
    void toolbar_data();
    void toolbar();
    void accelerators_data();
    void accelerators();
    void fieldIsLeftBeforeTheRun();
    void failedExitHandlerDoesNotStopTheRun();
    void secondClickDuringRunIsIgnored();
    void errorInHandlerIsShownAndReleasesGuard();
    void oneHandlerForBothButtons();
    void menuTakesTheButtonsPath_data();
    void menuTakesTheButtonsPath();
    void printerDialog();
    void previewShowsTheReportModally();
};

void tst_PrintForm::toolbar_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Visualiza") << "B_Visualiza" << "&Visualiza" << "Exibir o relatório em vídeo";
    QTest::newRow("Imprime") << "B_Imprime" << "&Imprime" << "Imprimir o relatório";
    QTest::newRow("Sair") << "B_Sair" << "&Sair" << "Fechar a janela";
}

void tst_PrintForm::toolbar()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    // The plain base form is enough here: the toolbar is checked without a descendant and without
    // being shown.
    TCF_Print_Form7 form;
    auto *b = form.ToolBar1->findChild<QToolButton *>(button);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->toolTip(), hint);
    QVERIFY(b->autoRaise());
    // The height is exact, but the width has only a lower bound of 65, which leaves room for a
    // longer caption or a wider font.
    QCOMPARE(b->height(), 26);
    QVERIFY(b->width() >= 65);
    QVERIFY(b->font().bold());
    // Qt polishes a widget when it is first shown, and this form never is. Without this call the
    // palette could still lack the colours that the style applies.
    b->ensurePolished();
    QCOMPARE(b->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    QCOMPARE(form.windowTitle(), QStringLiteral("Relatorio"));
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // Left to right: the template separators, Visualiza, Imprime, an 8 px divider, Sair.
    QStringList order;
    // Compares object names in action order, so a button that is moved, added or dropped changes
    // the list. An action for which the toolbar has no widget is left out.
    for (QAction *a : form.ToolBar1->actions())
        if (QWidget *w = form.ToolBar1->widgetForAction(a)) order << w->objectName();
    QCOMPARE(order, (QStringList{"Template_Separator1", "Panel_Separator_1", "B_Visualiza", "B_Imprime",
                                 "Template_Separator2", "B_Sair"}));
    QCOMPARE(form.Template_Separator2->width(), 8);
}

void tst_PrintForm::accelerators_data()
{
    // The key travels as an int, a type QTest can already store in a column, and is turned back
    // into Qt::Key for the key press.
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("open");
    QTest::newRow("Alt+V runs Visualiza") << int(Qt::Key_V) << QStringList{"Visualiza:B_Visualiza (guarded)"} << true;
    QTest::newRow("Alt+I: nothing bound, nothing happens") << int(Qt::Key_I) << QStringList{} << true;
    QTest::newRow("Alt+S closes") << int(Qt::Key_S) << QStringList{} << false;
}

void tst_PrintForm::accelerators()
{
    QFETCH(int, key);
    QFETCH(QStringList, log);
    QFETCH(bool, open);
    testsupport::ModalDriver driver;
    FilterForm form;
    showActive(&form);
    QToolButton *button = key == Qt::Key_V ? form.B_Visualiza : key == Qt::Key_I ? form.B_Imprime : form.B_Sair;
    // The spy is connected before the key press so that no click can slip by uncounted. The key
    // goes to edtOutro, which shows that the accelerator works while a field has the focus.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(form.edtOutro, Qt::Key(key), Qt::AltModifier);
    QVERIFY(button->isDown());   // the accelerator presses its button...
    QVERIFY(clicked.wait());     // ...which clicks when its press animation ends
    QCOMPARE(form.log, log);
    QCOMPARE(form.isVisible(), open);
    QVERIFY(driver.unexpected().isEmpty());
}

void tst_PrintForm::fieldIsLeftBeforeTheRun()
{
    FilterForm form;
    showActive(&form);
    // Overrides the focus that showActive gave to edtOutro: edtProduto must hold it, or there
    // would be no exit to log.
    form.edtProduto->setFocus();
    QVERIFY(form.edtProduto->hasFocus());
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    // The order matters as much as the entries: the exit handler has finished with the field
    // before the report handler starts, so a report can rely on what the exit handler checked or
    // filled in.
    QCOMPARE(form.log, (QStringList{"edtProdutoExit", "Visualiza:B_Visualiza (guarded)"}));
    QVERIFY(!form.edtProduto->hasFocus());
    QVERIFY(!form.BotaoClicado);
}

void tst_PrintForm::failedExitHandlerDoesNotStopTheRun()
{
    testsupport::ModalDriver driver;
    FilterForm form;
    showActive(&form);
    // Behaves like a lookup that finds nothing: it tells the user first and then aborts. The form
    // is captured by reference, which holds because the hook is stored in that same form.
    form.onExit = [&form] {
        platform::ui::showWarning(&form, QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
        throw platform::ui::SilentAbort();
    };
    form.edtProduto->setFocus();
    QString message;
    // The expectation must be in place before the click. The message box is modal, so click() does
    // not return until something has closed it.
    driver.expectMessage(&message);
    // Unlike a mouse click, click() itself moves no focus. The exit logged below therefore comes
    // from the form's own handling of the click.
    form.B_Visualiza->click();
    QVERIFY(driver.allHandled());
    QCOMPARE(message, QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
    QCOMPARE(form.log, (QStringList{"edtProdutoExit", "Visualiza:B_Visualiza (guarded)"}));
    QVERIFY(driver.unexpected().isEmpty());  // the abort itself shows nothing
}

void tst_PrintForm::secondClickDuringRunIsIgnored()
{
    testsupport::ModalDriver driver;
    FilterForm form;
    showActive(&form);
    int runs = 0;
    form.onVisualiza = [&](QObject *) {
        // Stops the recursion if the guard ever fails. Without it, each inner click would start
        // another run and the test would end in a stack overflow instead of a failed comparison.
        // It also lets the later, legitimate second run end at once.
        if (++runs > 1) return;
        form.B_Visualiza->click();  // as if the user clicked again while the report is being built
        form.Visualiza1->trigger();
        form.B_Imprime->click();
    };
    form.B_Visualiza->click();
    // The three inner attempts add nothing: runs stays at 1 and the log has a single entry.
    QCOMPARE(runs, 1);
    QCOMPARE(form.log, QStringList{"Visualiza:B_Visualiza (guarded)"});
    QVERIFY(!form.BotaoClicado);
    QVERIFY(driver.unexpected().isEmpty());
    form.B_Visualiza->click();  // after the run, a click runs again
    QCOMPARE(runs, 2);
}

void tst_PrintForm::errorInHandlerIsShownAndReleasesGuard()
{
    testsupport::ModalDriver driver;
    FilterForm form;
    showActive(&form);
    // Fails in the middle of a run, after the entry has been logged. The error has to end up in a
    // message box and must not come out of click().
    form.onVisualiza = [](QObject *) { throw platform::db::DbError(QStringLiteral("ORA-00942: tabela ou visão inexistente")); };
    QString message;
    driver.expectMessage(&message);
    form.B_Visualiza->click();
    QVERIFY(driver.allHandled());
    QCOMPARE(message, QStringLiteral("ORA-00942: tabela ou visão inexistente"));
    QVERIFY(!form.BotaoClicado);
    // With the hook removed, the next click can only log. The size of 2 is one entry from the
    // failed run and one from this run, so the error did not leave the form locked.
    form.onVisualiza = nullptr;
    form.B_Visualiza->click();
    QCOMPARE(form.log.size(), 2);
}

void tst_PrintForm::oneHandlerForBothButtons()
{
    FilterForm form;
    // Assigns the handler itself, so one function now serves both buttons, and only Sender tells
    // the runs apart: clicking B_Imprime logs "Visualiza:B_Imprime (guarded)".
    form.EventoImprimeFilho = form.EventoVisualizaFilho;  // both buttons on B_VisualizaClick
    showActive(&form);
    form.B_Imprime->click();
    form.B_Visualiza->click();
    QCOMPARE(form.log, (QStringList{"Visualiza:B_Imprime (guarded)", "Visualiza:B_Visualiza (guarded)"}));
}

void tst_PrintForm::menuTakesTheButtonsPath_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("logged");
    QTest::newRow("Visualiza") << "Visualiza1" << QKeySequence(Qt::CTRL | Qt::Key_I) << "Visualiza:B_Visualiza (guarded)";
    QTest::newRow("Imprime") << "Imprime1" << QKeySequence(Qt::CTRL | Qt::Key_P) << "Visualiza:B_Imprime (guarded)";
    QTest::newRow("Sair") << "Sair1" << QKeySequence(Qt::CTRL | Qt::Key_F4) << "";
}

void tst_PrintForm::menuTakesTheButtonsPath()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, logged);
    FilterForm form;
    // Without this binding the Imprime row would log nothing, because FilterForm gives that button
    // no handler of its own.
    form.EventoImprimeFilho = form.EventoVisualizaFilho;
    showActive(&form);
    auto *a = form.Print_PopupMenu->findChild<QAction *>(action);
    QVERIFY(a);
    QCOMPARE(a->shortcut(), shortcut);
    QVERIFY(!form.actions().contains(a));  // the base attaches the menu to nothing
    // Triggered directly, since a shortcut has no effect while its action belongs to no widget
    // that is shown.
    a->trigger();
    // The logged sender is the button and not the action, so a handler that looks at Sender sees
    // the same object from the menu as from the toolbar.
    QCOMPARE(form.log, logged.isEmpty() ? QStringList{} : QStringList{logged});
    // An empty expectation doubles as the sign that the action is Sair, the one after which the
    // form must be hidden.
    QCOMPARE(form.isVisible(), !logged.isEmpty());
}

void tst_PrintForm::printerDialog()
{
    testsupport::ModalDriver driver;
    FilterForm form;
    showActive(&form);
    bool pageRange = false;
    // Runs while the dialog is open inside B_ConfiguraClick. Rejecting it lets that call return
    // with nothing accepted. pageRange starts false, so a callback that never ran could not pass
    // for success.
    driver.expect<QPrintDialog>([&](QPrintDialog *dialog) {
        pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        dialog->reject();
    });
    form.B_ConfiguraClick();
    QVERIFY(driver.allHandled());
    QVERIFY(pageRange);
    QCOMPARE(form.PrintDialog1->objectName(), QStringLiteral("PrintDialog1"));
}

void tst_PrintForm::previewShowsTheReportModally()
{
    testsupport::ModalDriver driver;
    FilterForm form;
    showActive(&form);
    platform::report::Report report;
    bool modal = false;
    QString title;
    // Modality and title are copied out here because the preview no longer exists once the click
    // has returned. B_SairClick closes it, which ends the modal run and lets the handler finish.
    driver.expect<TCF_Preview7>([&](TCF_Preview7 *preview) {
        modal = preview->isModal();
        title = preview->windowTitle();
        preview->B_SairClick();
    });
    // The report is a local passed by address. That works because the preview is modal: Preview
    // returns before the report goes out of scope.
    form.onVisualiza = [&](QObject *sender) { form.Preview(sender, &report); };
    form.B_Visualiza->click();
    QVERIFY(driver.allHandled());
    QVERIFY(modal);
    QCOMPARE(title, QStringLiteral("Visualização"));
    QVERIFY(form.findChildren<TCF_Preview7 *>().isEmpty());  // released when closed
    QVERIFY(!form.BotaoClicado);
}

QTEST_MAIN(tst_PrintForm)
#include "tst_print_form.moc"
