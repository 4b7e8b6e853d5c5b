#pragma once
// A small ERP for the search dialogs: ZELTA_VEN.PRODUTO in a throw-away schema folder, opened through
// the embedded engine as the library's own connection, Global_Library->DBXConnection.
#include "platform/db/Query.h"
#include "platform/db/embedded/EmbeddedEngine.h"
#include "session/U_Global_Library.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

class SearchFixture {
public:
    SearchFixture()
    {
        platform::db::registerEmbeddedEngine(nullptr);
        const QByteArray file = (m_dir.path() + QStringLiteral("/ZELTA_VEN.db")).toUtf8();
        sqlite3 *db = nullptr;
        sqlite3_open(file.constData(), &db);
        const char *sql =
            "CREATE TABLE PRODUTO (CODIGO_PRODUTO INTEGER PRIMARY KEY, DESCRICAO TEXT, ATIVO INTEGER);"
            "INSERT INTO PRODUTO VALUES (1, 'ACÉM', 1), (2, 'ALCATRA', 1), (3, 'CONTRA FILÉ', 1),"
            " (4, 'COSTELA', 0), (5, 'FRALDINHA', 1), (6, 'MAMINHA', 0), (7, 'PICANHA 100%', 1),"
            " (8, 'PATINHO', 1), (10, 'Músculo', 1), (11, NULL, 1);"
            "CREATE TABLE DESTINO (CODIGO INTEGER, NOME TEXT, PAIS TEXT, CIDADE TEXT, ATIVO INTEGER);"
            "INSERT INTO DESTINO VALUES (10, 'Frigorífico Norte', 'BRASIL', 'Belém', 1),"
            " (20, 'Porto Sul', 'BRASIL', 'Rio Grande', 1), (30, 'Hong Kong Trading', 'CHINA', 'Hong Kong', 0);";
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) qFatal("fixture: %s", error);
        sqlite3_close(db);

        if (!Global_Library) Global_Library = new TGlobal_Library;
        platform::db::Connection *c = Global_Library->DBXConnection;
        c->close();
        c->afterConnect = nullptr;  // the ERP's session preparation is not part of these tests
        c->setDriverId(QStringLiteral("SQLite"));
        c->setParam(QStringLiteral("Database"), m_dir.path());
        c->setParam(QStringLiteral("User_Name"), QStringLiteral("TESTE"));
        c->open();
    }

    ~SearchFixture()
    {
        delete Global_Library;
        Global_Library = nullptr;
    }

    // One value read through the library's connection (to check what a search did to the data).
    QVariant scalar(const QString &sql) const
    {
        platform::db::Query q(Global_Library->DBXConnection);
        q.setSql({sql});
        q.open();
        return q.field(0).value();
    }

private:
    QTemporaryDir m_dir;
};
