#pragma once
// What the embedded ERP keeps for one open session: the account, its roles and object privileges,
// the package variables (the selected company) and the guard that lets the ERP's own statements
// past the session's access check. Shared by the session's routines and its access check; freed when
// the session's handle closes.
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace platform::db {
class EmbeddedSession;
}

namespace erp {

struct ErpSessionState {
    sqlite3 *db = nullptr;
    platform::db::EmbeddedSession *session = nullptr;  // lives as long as the handle
    QString user;                                      // upper case

    QSet<QString> grantedRoles;  // roles the account holds
    QSet<QString> enabledRoles;  // roles switched on by SET ROLE
    // Object privileges by grantee (account or role): "OWNER.TABLE" -> {SELECT, INSERT, ...}.
    QHash<QString, QHash<QString, QSet<QString>>> privileges;
    QSet<QString> guardedSchemas;  // schemas whose objects need a privilege

    QVariant company;  // ZELTA.PKG_ZELTA: null until SET_EMPRESA

    int internalDepth = 0;  // > 0 while the ERP runs its own statements (definer's rights)
};

// Marks the ERP's own statements (package bodies, login checks) for the access check.
class DefinerRights {
public:
    explicit DefinerRights(ErpSessionState &state) : m_state(state) { ++m_state.internalDepth; }
    ~DefinerRights() { --m_state.internalDepth; }
    DefinerRights(const DefinerRights &) = delete;
    DefinerRights &operator=(const DefinerRights &) = delete;

private:
    ErpSessionState &m_state;
};

}  // namespace erp
