/*
 * Checks a login and a role against fixed constants and gives every session it opens an in-memory
 * ZELTA schema with three SQL functions. Opening comes first: it attaches the schema and registers
 * the functions that the Oracle routine names are later mapped to. Each function finds its session
 * through SQLite's user-data pointer and keeps the company and the NLS settings in that session's
 * state. The extension itself holds no data, so one instance can serve several sessions at once.
 */
#pragma once
// A small database stand-in for the engine's tests: one account, one role, a private ZELTA schema with
// the staging table, and three routines (company selection and the NLS procedure).
#include "platform/db/DbTypes.h"
#include "platform/db/embedded/EmbeddedExtension.h"

#include <sqlite3.h>

class TestExtension : public platform::db::EmbeddedExtension {
public:
    static constexpr const char *kUser = "ZELTA_ADMIN";
    static constexpr const char *kPassword = "Segredo-Login-1";
    static constexpr const char *kRolePassword = "ROLEPASSWORD29";

    void openSession(platform::db::EmbeddedSession &session, const QString &user, const QString &password) override
    {
        // The user name matches in any case, the password only exactly. The test comes first, so a
        // refused login leaves nothing attached or registered.
        if (user.toUpper() != QLatin1String(kUser) || password != QLatin1String(kPassword))
            throw platform::db::DbError(QStringLiteral("ORA-01017: nome do usuário/senha inválido; log-on negado"), {}, 1017);
        session.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS ZELTA"));
        session.exec(QStringLiteral("CREATE TABLE ZELTA.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER, "
                                    "CARACTER VARCHAR2(200), DATA DATE)"));
        // The session's address travels as user data, so the session must stay where it is for as
        // long as these functions can be called.
        sqlite3_create_function_v2(session.handle(), "TEST_SET_EMPRESA", 1, SQLITE_UTF8, &session, setEmpresa,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(session.handle(), "TEST_GET_EMPRESA", 0, SQLITE_UTF8, &session, getEmpresa,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(session.handle(), "TEST_SET_NLS", 0, SQLITE_UTF8, &session, setNls, nullptr,
                                   nullptr, nullptr);
    }

    void setRole(platform::db::EmbeddedSession &session, const QString &role, const QString &password) override
    {
        if (role != QLatin1String("ZELTA_USER") || password != QLatin1String(kRolePassword))
            throw platform::db::DbError(
                QStringLiteral("ORA-01979: senha ausente ou inválida para a função '%1'").arg(role), {}, 1979);
        session.setState(QStringLiteral("ROLE"), role);
    }

    QHash<QString, QString> routines() const override
    {
        // The values must equal the names registered in openSession.
        return {{QStringLiteral("ZELTA.PKG_ZELTA.SET_EMPRESA"), QStringLiteral("TEST_SET_EMPRESA")},
                {QStringLiteral("ZELTA.PKG_ZELTA.GET_EMPRESA"), QStringLiteral("TEST_GET_EMPRESA")},
                {QStringLiteral("ZELTA.SET_NLS_PARAMETERS"), QStringLiteral("TEST_SET_NLS")}};
    }

private:
    static platform::db::EmbeddedSession *sessionOf(sqlite3_context *c)
    {
        return static_cast<platform::db::EmbeddedSession *>(sqlite3_user_data(c));
    }
    static void setEmpresa(sqlite3_context *c, int, sqlite3_value **v)
    {
        // SQLite reads the argument as a double: 7 is kept as 7.0, and NULL as 0.0.
        sessionOf(c)->setState(QStringLiteral("EMPRESA"), sqlite3_value_double(v[0]));
        sqlite3_result_null(c);
    }
    static void getEmpresa(sqlite3_context *c, int, sqlite3_value **)
    {
        const QVariant company = sessionOf(c)->state(QStringLiteral("EMPRESA"));
        // With no company in the state the answer is SQL NULL, not 0.
        if (company.isValid()) sqlite3_result_double(c, company.toDouble());
        else sqlite3_result_null(c);
    }
    static void setNls(sqlite3_context *c, int, sqlite3_value **)
    {
        // Decimal sign first, then group sign: 1234.5 is written 1.234,50.
        sessionOf(c)->setState(QStringLiteral("NLS_NUMERIC_CHARACTERS"), QStringLiteral(",."));
        sessionOf(c)->setState(QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY HH24:MI"));
        sqlite3_result_null(c);
    }
};
