#pragma once
// Accounts, roles and object privileges of the embedded ERP, as Oracle enforces them: a login is
// checked against the salted hash of SYS.DBA_USERS; SET ROLE checks the role's grant and password;
// until a role grants it, an ERP object reads as missing (the session's access check denies it, and
// the engine reports it as ORA-00942). SYS itself is never readable by a session.
#include "erp/ErpSessionState.h"

namespace erp {

// Throws DbError "ORA-01017: invalid username/password; logon denied" for an unknown account or a
// wrong password, "ORA-28000: the account is locked" for a locked one. Never mentions the password.
void checkLogin(sqlite3 *db, const QString &user, const QString &password);

// Reads the account's roles and the object privileges of the account and of those roles.
void loadPrivileges(ErpSessionState &state);

// SET ROLE <role> IDENTIFIED BY <password>: ORA-01924 when the account does not hold the role,
// ORA-01979 when the password is wrong. On success the role is the session's one enabled role.
void enableRole(ErpSessionState &state, const QString &role, const QString &password);

// Installs the session's access check on state.db.
void installAccessCheck(ErpSessionState &state);

// True when the session may apply the privilege ("SELECT", "INSERT", "UPDATE", "DELETE") to
// schema.table now.
bool hasPrivilege(const ErpSessionState &state, const QString &schema, const QString &table,
                  const QString &privilege);

}  // namespace erp
