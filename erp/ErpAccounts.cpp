/*
 * Writes accounts, the application role and its grants as the rows that login and privilege
 * loading read later. Names are stored in upper case because those readers look them up that way.
 * The two create functions expect the schemas to be attached and open no transaction, so their
 * caller decides what is atomic. addAccount supplies both for a single account: it opens the
 * folder, draws a salt and commits.
 */
#include "erp/ErpAccounts.h"

#include "erp/ErpFolder.h"
#include "erp/ErpSchema.h"
#include "erp/PasswordHash.h"
#include "platform/db/embedded/SqliteStatement.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace erp {

using platform::db::embedded::SqliteStatement;
using platform::db::embedded::dateText;

void createAccount(sqlite3 *db, const ErpAccount &account, const QByteArray &salt)
{
    const QString user = account.user.toUpper();
    SqliteStatement(db, QStringLiteral("INSERT INTO SYS.DBA_USERS (USERNAME, PASSWORD_HASH, ACCOUNT_STATUS, CREATED) "
                                       "VALUES (?, ?, ?, ?)"))
        .run({user, hashPassword(account.password, salt), account.locked ? QStringLiteral("LOCKED") : QStringLiteral("OPEN"),
              dateText(QDateTime(QDate(2024, 1, 2), QTime(8, 0)))});

    SqliteStatement role(db, QStringLiteral("INSERT INTO SYS.DBA_ROLE_PRIVS (GRANTEE, GRANTED_ROLE) VALUES (?, ?)"));
    for (const QString &name : account.roles)
        role.run({user, name.toUpper()});

    SqliteStatement company(db, QStringLiteral("INSERT INTO ZELTA_FIS.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                                               "VALUES (?, ?)"));
    for (int code : account.companies)
        company.run({user, code});
}

void createApplicationRole(sqlite3 *db, const QString &rolePassword, const QByteArray &salt)
{
    const QString role = QLatin1String(kApplicationRole);
    SqliteStatement(db, QStringLiteral("INSERT INTO SYS.DBA_ROLES (ROLE, PASSWORD_HASH) VALUES (?, ?)"))
        .run({role, hashPassword(rolePassword, salt)});

    SqliteStatement grant(db, QStringLiteral("INSERT INTO SYS.DBA_TAB_PRIVS (GRANTEE, OWNER, TABLE_NAME, PRIVILEGE) "
                                             "VALUES (?, ?, ?, ?)"));
    // One grant row is written per existing table or view, so the DDL must have run before this.
    // An object created afterwards has no row and stays denied to the role.
    for (const QString &schema : storedSchemas()) {
        if (schema == QLatin1String(kSecuritySchema))
            continue;
        // A schema name cannot be a bound parameter, so it is placed in the text; it comes from
        // the fixed list. SQLite's internal tables are filtered out.
        SqliteStatement tables(db, QStringLiteral("SELECT NAME FROM %1.sqlite_master WHERE TYPE IN ('table', 'view') "
                                                  "AND NAME NOT LIKE 'sqlite%' ORDER BY NAME")
                                       .arg(schema));
        while (tables.step())
            grant.run({role, schema, tables.value(0).toString().toUpper(), QStringLiteral("SELECT")});
    }
    const QString session = QLatin1String(kSessionSchema);
    // The session schema is not a stored one, so its objects are named by hand. CLAUSULA_IN is
    // fully writable, while EMPRESAS_PERMITIDAS is read-only so that a session cannot extend its
    // own companies.
    for (const char *privilege : {"SELECT", "INSERT", "UPDATE", "DELETE"})
        grant.run({role, session, QStringLiteral("CLAUSULA_IN"), QLatin1String(privilege)});
    grant.run({role, session, QStringLiteral("EMPRESAS_PERMITIDAS"), QStringLiteral("SELECT")});
}

void addAccount(const QString &folder, const ErpAccount &account)
{
    ErpFolder erp(folder);
    QByteArray salt(16, '\0');
    // Fills the 16 bytes as four 32-bit words; a length not divisible by 4 would leave the last
    // bytes zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    // If any insert throws, the ErpFolder destructor rolls back, so no account remains without its
    // roles or companies.
    erp.begin();
    createAccount(erp.handle(), account, salt);
    erp.commit();
}

}  // namespace erp
