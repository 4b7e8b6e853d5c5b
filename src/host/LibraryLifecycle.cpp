#include "host/LibraryLifecycle.h"

#include "erp/EmbeddedErp.h"
#include "forms/U_Preview7.h"
#include "platform/EightBitText.h"
#include "platform/Formats.h"
#include "platform/ProcessLocale.h"
#include "platform/QtTranslations.h"
#include "platform/QuietStartup.h"
#include "platform/report/WorkFiles.h"
#include "platform/db/ConnectionText.h"
#include "platform/db/DbTypes.h"
#include "reports/r20/R20Exportacao.h"
#include "reports/r20/R20Impressao.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include <cstdlib>

namespace host {

namespace {
QApplication *g_ownApplication = nullptr;  // only when the host had none
QPointer<QWidget> g_owner;  // made by the first call that shows a window
bool g_offscreenChosen = false;  // the library's own application draws off screen: no window is shown
int g_argc = 1;
char g_argv0[] = "libr20";
char g_platformOption[] = "-platform";
char g_offscreen[] = "offscreen";
char *g_argv[] = {g_argv0, nullptr, nullptr, nullptr};

// Started by the first call; released by LibExit (or by the end of the host's application), after
// which no export works again: the library never starts twice in one process.
enum class Stage { NotStarted, Started, Released };
Stage g_stage = Stage::NotStarted;
bool g_processExiting = false;
bool g_sessionCloserRegistered = false;

[[noreturn]] void throwReleased()
{
    throw platform::Error(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
}

// Destroys the two dialogs, then Global_Library (which closes the connection); each reference is
// cleared before its object goes.
void destroyLongLivedObjects()
{
    if (TF_PesquisaGlobal7 *dialog = F_PesquisaGlobal7) {
        F_PesquisaGlobal7 = nullptr;
        delete dialog;
    }
    if (TF_PesquisaGlobal7Report *dialog = F_PesquisaGlobal7Report) {
        F_PesquisaGlobal7Report = nullptr;
        delete dialog;
    }
    if (TGlobal_Library *library = Global_Library) {
        Global_Library = nullptr;
        delete library;
    }
}

// The host's application object is being destroyed (it was the library's window system): everything
// the library holds goes now, while Qt's globals still exist, and the library counts as released.
// Qt's post routines registered after this one have already run: Qt's registry of SQL connections is
// empty by now, and the embedded engine closes SQLite through the reference it holds itself.
void hostApplicationEnding()
{
    g_stage = Stage::Released;
    destroyLongLivedObjects();
    delete g_owner.data();
}

void markProcessExiting() { g_processExiting = true; }

// At process exit, before Qt's own globals are destroyed: closes the database session and touches
// nothing else (the widgets need an application that may be gone, and the process ends anyway).
// Exit handlers run in the reverse order of their registration, so this one is registered after
// the first connect, once Qt's SQL globals exist: it runs before they go.
void closeSessionAtExit()
{
    g_processExiting = true;
    if (!Global_Library) return;
    Global_Library->SQLconectionThreads->close();
    Global_Library->DBXConnection->close();
}

}  // namespace

void atLoad()
{
    // Registered first, so it runs last of the library's exit handlers, but before the loader's
    // finalisers: those then know that the process is exiting, not unloading the library.
    std::atexit(markProcessExiting);
}

namespace {
// No display named anywhere Qt would look for one: the library's own application then draws off
// screen, where an export needs nothing else.
bool noDisplayNamed()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QApplication *makeOwnApplication()
{
    if (noDisplayNamed()) {
        g_offscreenChosen = true;
        g_argv[1] = g_platformOption;
        g_argv[2] = g_offscreen;
        g_argc = 3;
    }
    const platform::QuietQtStartup quiet;
    return new QApplication(g_argc, g_argv);
}
}  // namespace

void ensureStarted()
{
    if (g_stage == Stage::Released) throwReleased();
    if (g_stage == Stage::Started) return;
    // The host's 8-bit encoding is read before an application object of ours switches the locale.
    platform::eightBitEncodingName();
    platform::applyProcessLocale();  // Brazilian Portuguese when the process has no locale of its own
    if (!QCoreApplication::instance()) g_ownApplication = makeOwnApplication();
    else if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw platform::Error(QStringLiteral("O programa hospedeiro criou uma aplicação Qt sem interface gráfica "
                                             "(QCoreApplication); a biblioteca do relatório R20 precisa de uma "
                                             "QGuiApplication para exportar e de uma QApplication para mostrar janelas."));
    platform::loadQtTranslations();  // Qt's own texts in Portuguese, unless the host chose a language
    platform::report::removeAbandonedWorkFiles();

    // The embedded ERP answers DRIVER=SQLite; Oracle and ODBC need nothing registered.
    erp::installEmbeddedErp();
    Global_Library = new TGlobal_Library;
    platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    qAddPostRoutine(hostApplicationEnding);
    g_stage = Stage::Started;
}

QWidget *ownerWindow()
{
    ensureStarted();
    if (g_owner) return g_owner;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw platform::Error(QStringLiteral("O programa hospedeiro criou uma aplicação Qt sem janelas (QGuiApplication); "
                                             "a biblioteca do relatório R20 só mostra janelas numa QApplication. "
                                             "As exportações sem janela funcionam."));
    if (g_offscreenChosen)
        throw platform::Error(QStringLiteral("Não há tela para mostrar a janela do relatório R20 (nem DISPLAY, nem "
                                             "WAYLAND_DISPLAY, nem QT_QPA_PLATFORM definidos). As exportações sem "
                                             "janela funcionam."));
    if (!Global_Library) throwReleased();
    g_owner = new QWidget;
    g_owner->setObjectName(QStringLiteral("LibraryOwner"));
    g_owner->setAttribute(Qt::WA_DontShowOnScreen);
    F_PesquisaGlobal7 = new TF_PesquisaGlobal7(g_owner);
    F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report(g_owner);
    return g_owner;
}

void dbSyncXE(const QString &connectionText)
{
    ensureStarted();
    if (!Global_Library) throw platform::Error(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    const QStringList lines = platform::db::connectionTextLines(connectionText);
    auto *connection = Global_Library->DBXConnection;
    connection->close();
    connection->setParam(QStringLiteral("Database"), platform::db::connectionTextValue(lines, QStringLiteral("SERVER NAME")));
    connection->setParam(QStringLiteral("User_Name"), platform::db::connectionTextValue(lines, QStringLiteral("USER NAME")));
    connection->setParam(QStringLiteral("Password"), platform::db::connectionTextValue(lines, QStringLiteral("PASSWORD")));
    const QString company = platform::db::connectionTextValue(lines, QStringLiteral("DEFAULT COMPANY"));
    if (company.isEmpty()) connection->removeParam(QStringLiteral("DEFAULT COMPANY"));
    else connection->setParam(QStringLiteral("DEFAULT COMPANY"), company);
    const QString driver = platform::db::connectionTextValue(lines, QStringLiteral("DRIVER"));
    connection->setDriverId(driver.isEmpty() ? QStringLiteral("Ora") : driver);
    Global_Library->setRolePassword(platform::db::connectionTextValue(lines, QStringLiteral("ROLE PASSWORD")));
    const auto registerSessionCloser = qScopeGuard([] {
        if (g_sessionCloserRegistered) return;
        g_sessionCloserRegistered = true;
        std::atexit(closeSessionAtExit);
    });
    connection->open();
}

void setEmpresa(double codigoEmpresa)
{
    if (g_stage == Stage::Released) throwReleased();
    if (!Global_Library) throw platform::Error(QStringLiteral("A biblioteca não está conectada (DBSyncXE)."));
    Global_Library->SetEmpresa(codigoEmpresa);
}

void showR20(bool modal)
{
    ensureStarted();
    if (!Global_Library) throw platform::Error(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    // Each call shows a new form, owned by the library's owner window.
    r20::ExibeRelatorio(new TF_RRastreabilidadeSinteseDesossaV6(ownerWindow()), modal);
}

int exportaR20(const QString &filtros, const QString &arquivo)
{
    ensureStarted();
    if (!Global_Library) throw platform::Error(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    return r20::exportaRelatorio(filtros, arquivo);
}

int imprimeR20(const QString &filtros, const QString &fila)
{
    ensureStarted();
    if (!Global_Library) throw platform::Error(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    return r20::imprimeRelatorio(filtros, fila);
}

int converteArquivoR20(const QString &arquivoRaf, const QString &arquivoPdf)
{
    ensureStarted();
    return r20::converteArquivo(arquivoRaf, arquivoPdf);
}

void abreArquivoR20(const QString &arquivoRaf)
{
    ownerWindow();  // a window: refused where none can be shown
    TCF_Preview7 preview;
    preview.ExecuteArquivo(arquivoRaf);
}

void libExit()
{
    if (g_stage == Stage::Released) throwReleased();
    g_stage = Stage::Released;
    destroyLongLivedObjects();
    // An application object of our own has nothing left to serve: no export but unloading may follow.
    if (g_ownApplication) {
        qRemovePostRoutine(hostApplicationEnding);
        delete g_owner.data();
        delete g_ownApplication;
        g_ownApplication = nullptr;
    }
}

void unload()
{
    // At process exit the exit handlers did what could be done safely; Qt's globals are gone now.
    if (g_processExiting || g_stage == Stage::NotStarted) return;
    // The library's code is leaving the process while it goes on: nothing of ours may be called later.
    qRemovePostRoutine(hostApplicationEnding);
    if (!g_ownApplication && QCoreApplication::instance()) {
        // The host's application is still there: what LibExit left goes, then the owner window
        // with everything it still owns (modeless report forms).
        destroyLongLivedObjects();
        delete g_owner.data();
        return;
    }
    // An application of our own that LibExit did not release: only the database session is closed.
    // Tearing Qt down from a library's finaliser is not safe.
    if (TGlobal_Library *library = Global_Library) {
        Global_Library = nullptr;
        delete library;
    }
}

}  // namespace host
