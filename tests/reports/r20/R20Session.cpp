/*
 * Connects the library's global session module to an embedded ERP folder over SQLite and takes it
 * down again.
 */
#include "R20Session.h"

#include "erp/EmbeddedErp.h"
#include "session/U_Global_Library.h"

void openEmbeddedSession(const QString &folder, const erp::ErpLogin &login, int company)
{
    erp::installEmbeddedErp();
    if (!Global_Library) Global_Library = new TGlobal_Library;
    platform::db::Connection *connection = Global_Library->DBXConnection;
    // The module may be left from an earlier call with an open connection, so that is closed
    // before the parameters change.
    connection->close();
    connection->setDriverId(QStringLiteral("SQLite"));
    connection->setParam(QStringLiteral("Database"), folder);
    connection->setParam(QStringLiteral("User_Name"), login.user);
    connection->setParam(QStringLiteral("Password"), login.password);
    connection->setParam(QStringLiteral("DEFAULT COMPANY"), QString::number(company));
    Global_Library->setRolePassword(login.rolePassword);
    connection->open();
}

void closeEmbeddedSession()
{
    delete Global_Library;
    // Cleared so that the next openEmbeddedSession creates a new module.
    Global_Library = nullptr;
}
