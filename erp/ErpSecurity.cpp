/*
 * Decides who may log in and what a session may touch. After checkLogin accepts the password,
 * loadPrivileges copies roles and grants into the session state, and later decisions use that
 * copy. SQLite calls accessCheck while compiling statements, and it asks hasPrivilege about table
 * access. enableRole replaces the active role and re-installs the callback. A positive
 * internalDepth lets the ERP's own statements through, which is how SYS can still be read once the
 * check is active.
 */
#include "erp/ErpSecurity.h"

#include "erp/ErpSchema.h"
#include "erp/PasswordHash.h"
#include "platform/db/embedded/SqliteStatement.h"

#include <sqlite3.h>

namespace erp {

using platform::db::embedded::SqliteStatement;
using platform::db::embedded::queryValue;

using platform::db::DbError;

namespace {

bool schemaAttached(sqlite3 *db, const QString &schema)
{
    SqliteStatement list(db, QStringLiteral("PRAGMA database_list"));
    while (list.step()) {
        if (list.value(1).toString().compare(schema, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

[[noreturn]] void logonDenied()
{
    throw DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied"), {}, 1017);
}

}  // namespace

void checkLogin(sqlite3 *db, const QString &user, const QString &password)
{
    // An unknown account costs the same hash as a known one, so the time taken does not tell
    // which accounts exist.
    static const QString unknownAccount = hashPassword(QStringLiteral("-"), QByteArray(16, '\0'));
    QString stored = unknownAccount;
    QString status;
    if (!user.isEmpty() && schemaAttached(db, QLatin1String(kSecuritySchema))) {
        SqliteStatement account(db, QStringLiteral("SELECT PASSWORD_HASH, ACCOUNT_STATUS FROM SYS.DBA_USERS "
                                                   "WHERE USERNAME = ?"));
        account.bind(1, user.toUpper());
        if (account.step()) {
            stored = account.value(0).toString();
            status = account.value(1).toString();
        }
    }
    const bool matches = verifyPassword(password, stored);
    // An unknown account leaves the status empty and is refused here, even if the password happens
    // to match the placeholder hash.
    if (status.isEmpty() || !matches)
        logonDenied();
    // Reached only with the right password, so a locked account is not revealed to others. Every
    // status except OPEN counts as locked.
    if (status.compare(QLatin1String("OPEN"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("ORA-28000: the account is locked"), {}, 28000);
}

void loadPrivileges(ErpSessionState &state)
{
    state.grantedRoles.clear();
    state.privileges.clear();
    state.guardedSchemas.clear();

    SqliteStatement list(state.db, QStringLiteral("PRAGMA database_list"));
    while (list.step()) {
        const QString name = list.value(1).toString().toUpper();
        // The prefix also guards attached ZELTA_ schemas outside the stored list. SQLite's own
        // main and temp databases stay unguarded.
        if (name == QLatin1String(kSessionSchema) || name == QLatin1String(kSecuritySchema) ||
            name.startsWith(QLatin1String("ZELTA_")) || storedSchemas().contains(name))
            state.guardedSchemas.insert(name);
    }
    // Without SYS there are no grants to read: the schemas found stay guarded and their tables are
    // denied.
    if (!state.guardedSchemas.contains(QLatin1String(kSecuritySchema)))
        return;

    DefinerRights definer(state);
    SqliteStatement roles(state.db, QStringLiteral("SELECT GRANTED_ROLE FROM SYS.DBA_ROLE_PRIVS WHERE GRANTEE = ?"));
    roles.bind(1, state.user);
    while (roles.step())
        state.grantedRoles.insert(roles.value(0).toString().toUpper());

    SqliteStatement privileges(state.db, QStringLiteral("SELECT GRANTEE, OWNER, TABLE_NAME, PRIVILEGE "
                                                        "FROM SYS.DBA_TAB_PRIVS"));
    // Uses the roles loaded just above as its filter, so the two loops cannot be swapped. Grants
    // of a held role are kept even while it is not enabled.
    while (privileges.step()) {
        const QString grantee = privileges.value(0).toString().toUpper();
        if (grantee != state.user && !state.grantedRoles.contains(grantee))
            continue;
        const QString object = privileges.value(1).toString().toUpper() + QLatin1Char('.') +
                               privileges.value(2).toString().toUpper();
        // For example, privileges["ZELTA_USER"]["ZELTA.CLAUSULA_IN"] collects SELECT, INSERT,
        // UPDATE and DELETE from four rows.
        state.privileges[grantee][object].insert(privileges.value(3).toString().toUpper());
    }
}

void enableRole(ErpSessionState &state, const QString &role, const QString &password)
{
    // Matches the stored form: " zelta_user " becomes "ZELTA_USER".
    const QString name = role.trimmed().toUpper();
    if (!state.grantedRoles.contains(name))
        throw DbError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(name), {}, 1924);

    QVariant stored;
    {
        // The block limits definer's rights to this one lookup, and the destructor ends them even
        // if the query throws.
        DefinerRights definer(state);
        stored = queryValue(state.db, QStringLiteral("SELECT PASSWORD_HASH FROM SYS.DBA_ROLES WHERE ROLE = ?"),
                            {name});
    }
    // A role without a stored hash is enabled whatever password is given.
    if (!stored.isNull() && !verifyPassword(password, stored.toString()))
        throw DbError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(name), {}, 1979);

    // Replaces the set instead of adding to it. A failure above leaves the earlier role enabled.
    state.enabledRoles = {name};
    installAccessCheck(state);  // re-installing expires statements prepared under the old roles
}

bool hasPrivilege(const ErpSessionState &state, const QString &schema, const QString &table,
                  const QString &privilege)
{
    const QString owner = schema.toUpper();
    if (!state.guardedSchemas.contains(owner))
        return true;
    // Comes before the grant lookup, so even a grant row on SYS would have no effect.
    if (owner == QLatin1String(kSecuritySchema))
        return false;
    const QString object = owner + QLatin1Char('.') + table.toUpper();
    // Grants made directly to the account count without SET ROLE. The privilege is compared
    // exactly, so it must be passed in upper case.
    if (state.privileges.value(state.user).value(object).contains(privilege))
        return true;
    for (const QString &role : state.enabledRoles) {
        if (state.privileges.value(role).value(object).contains(privilege))
            return true;
    }
    return false;
}

namespace {

// SQLite passes null for details an action does not have; they become an empty name, which matches
// no guarded schema.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Runs at compile time, not once per row. SQLITE_DENY makes the whole statement fail to compile,
// whereas SQLITE_IGNORE would let a denied column read as NULL.
int accessCheck(void *data, int action, const char *arg1, const char * /*arg2*/, const char *schema,
                const char * /*trigger or view*/)
{
    const auto &state = *static_cast<const ErpSessionState *>(data);
    if (state.internalDepth > 0)
        return SQLITE_OK;
    const auto allow = [](bool allowed) { return allowed ? SQLITE_OK : SQLITE_DENY; };
    const auto guarded = [&](const QString &name) { return state.guardedSchemas.contains(name.toUpper()); };

    switch (action) {
    case SQLITE_READ:
        // The engine may look at the catalog of any schema; the ERP's data needs a grant.
        if (text(arg1).startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            return allow(text(schema).toUpper() != QLatin1String(kSecuritySchema));
        return allow(hasPrivilege(state, text(schema), text(arg1), QStringLiteral("SELECT")));
    case SQLITE_INSERT:
        return allow(hasPrivilege(state, text(schema), text(arg1), QStringLiteral("INSERT")));
    case SQLITE_UPDATE:
        return allow(hasPrivilege(state, text(schema), text(arg1), QStringLiteral("UPDATE")));
    case SQLITE_DELETE:
        return allow(hasPrivilege(state, text(schema), text(arg1), QStringLiteral("DELETE")));
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        // Sessions hold no DDL privilege on the ERP's schemas.
        return allow(!guarded(text(schema)));
    // For this action SQLite passes the schema name as the first argument, not in the usual schema
    // position.
    case SQLITE_ALTER_TABLE:
        return allow(!guarded(text(arg1)));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        // The schema folder is fixed at login: no statement may open or drop other files.
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        return allow(text(arg1).compare(QLatin1String("writable_schema"), Qt::CaseInsensitive) != 0);
    // Selects, function calls and transactions pass here, since the tables they use are checked by
    // the actions above.
    default:
        return SQLITE_OK;
    }
}

}  // namespace

void installAccessCheck(ErpSessionState &state)
{
    // The authorizer keeps a plain pointer and no reference, so the state must stay at this
    // address while the handle compiles statements. A handle has one authorizer, so a repeated
    // call replaces it.
    sqlite3_set_authorizer(state.db, accessCheck, &state);
}

}  // namespace erp
