#pragma once
// The embedded ERP as an extension of the embedded engine: it checks logins and roles against the
// ERP's SYS schema, gives every session its private ZELTA schema (CLAUSULA_IN, EMPRESAS_PERMITIDAS),
// registers the ERP's packages, and keeps a session away from the ERP's data until a role grants it.
#include "platform/db/embedded/EmbeddedExtension.h"

#include <QMutex>
#include <memory>

namespace erp {

struct ErpSessionState;

class EmbeddedErp : public platform::db::EmbeddedExtension {
public:
    void openSession(platform::db::EmbeddedSession &session, const QString &user, const QString &password) override;
    void setRole(platform::db::EmbeddedSession &session, const QString &role, const QString &password) override;
    QHash<QString, QString> routines() const override;

private:
    std::shared_ptr<ErpSessionState> stateOf(const platform::db::EmbeddedSession &session);

    QMutex m_mutex;
    // By handle; an entry expires when its handle closes (the routines hold the state).
    QHash<sqlite3 *, std::weak_ptr<ErpSessionState>> m_sessions;
};

// Registers the embedded ERP with the embedded engine (driver id "SQLite"). Safe to call more than once.
void installEmbeddedErp();

}  // namespace erp
