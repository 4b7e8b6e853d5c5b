#include "host/LibraryLifecycle.h"

#include "host/ConnectionText.h"
#include "erp/EmbeddedErp.h"
#include "platform/Formats.h"
#include "platform/db/DbTypes.h"
#include "reports/r20/R20Exportacao.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"
#include "platform/ui/QtTranslations.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace host {

namespace {
QApplication *g_ownApplication = nullptr;  // only when the host had none
QPointer<QWidget> g_owner;
int g_argc = 1;
char g_argv0[] = "libr20";
char *g_argv[] = {g_argv0, nullptr};

}  // namespace

void ensureStarted()
{
    if (g_owner) return;
    if (!QCoreApplication::instance()) g_ownApplication = new QApplication(g_argc, g_argv);
    else if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw platform::db::DbError(QStringLiteral("O programa hospedeiro criou uma aplicação Qt sem interface gráfica; "
                                                   "a biblioteca do relatório R20 precisa de uma QApplication."));
    platform::ui::loadQtTranslations();  // Qt's own texts in Portuguese, unless the host chose a language
    g_owner = new QWidget;
    g_owner->setObjectName(QStringLiteral("LibraryOwner"));
    g_owner->setAttribute(Qt::WA_DontShowOnScreen);

    // The embedded ERP answers DRIVER=SQLite; Oracle and ODBC need nothing registered.
    erp::installEmbeddedErp();
    Global_Library = new TGlobal_Library(g_owner);
    F_PesquisaGlobal7 = new TF_PesquisaGlobal7(g_owner);
    F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report(g_owner);
    platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

QWidget *ownerWindow()
{
    ensureStarted();
    return g_owner;
}

void dbSyncXE(const QString &connectionText)
{
    ensureStarted();
    if (!Global_Library) throw platform::db::DbError(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    const QStringList lines = connectionTextLines(connectionText);
    auto *connection = Global_Library->DBXConnection;
    connection->close();
    connection->setParam(QStringLiteral("Database"), connectionTextValue(lines, QStringLiteral("SERVER NAME")));
    connection->setParam(QStringLiteral("User_Name"), connectionTextValue(lines, QStringLiteral("USER NAME")));
    connection->setParam(QStringLiteral("Password"), connectionTextValue(lines, QStringLiteral("PASSWORD")));
    const QString company = connectionTextValue(lines, QStringLiteral("DEFAULT COMPANY"));
    if (company.isEmpty()) connection->removeParam(QStringLiteral("DEFAULT COMPANY"));
    else connection->setParam(QStringLiteral("DEFAULT COMPANY"), company);
    const QString driver = connectionTextValue(lines, QStringLiteral("DRIVER"));
    connection->setDriverId(driver.isEmpty() ? QStringLiteral("Ora") : driver);
    Global_Library->setRolePassword(connectionTextValue(lines, QStringLiteral("ROLE PASSWORD")));
    connection->open();
}

void setEmpresa(double codigoEmpresa)
{
    if (!Global_Library) throw platform::db::DbError(QStringLiteral("A biblioteca não está conectada (DBSyncXE)."));
    Global_Library->SetEmpresa(codigoEmpresa);
}

void showR20(bool modal)
{
    ensureStarted();
    if (!Global_Library) throw platform::db::DbError(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    // Each call shows a new form, owned by the library's owner window.
    r20::ExibeRelatorio(new TF_RRastreabilidadeSinteseDesossaV6(g_owner), modal);
}

int exportaR20(const QString &filtros, const QString &arquivo)
{
    ensureStarted();
    if (!Global_Library) throw platform::db::DbError(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    return r20::exportaRelatorio(filtros, arquivo, g_owner);
}

int imprimeR20(const QString &filtros, const QString &fila)
{
    ensureStarted();
    if (!Global_Library) throw platform::db::DbError(QStringLiteral("A biblioteca já foi liberada (LibExit)."));
    return r20::imprimeRelatorio(filtros, fila, g_owner);
}

int converteArquivoR20(const QString &arquivoRaf, const QString &arquivoPdf)
{
    ensureStarted();
    return r20::converteArquivo(arquivoRaf, arquivoPdf);
}

void libExit()
{
    // Each reference is cleared before its object goes, so a second call finds nothing.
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
    // An application object of our own has nothing left to serve: no export but unloading may follow.
    if (g_ownApplication) {
        delete g_owner.data();
        delete g_ownApplication;
        g_ownApplication = nullptr;
    }
}

void unload()
{
    if (!g_ownApplication && QCoreApplication::instance()) {
        // The host's application is still there: what LibExit left goes, then the owner window
        // with everything it still owns (modeless report forms).
        libExit();
        delete g_owner.data();
        return;
    }
    // No application, or one of our own that LibExit did not release: only the database session is
    // closed. Tearing Qt down from a library's finaliser, after the program's own statics, is not safe,
    // and the end of the process takes the rest.
    if (TGlobal_Library *library = Global_Library) {
        Global_Library = nullptr;
        delete library;
    }
}

}  // namespace host
