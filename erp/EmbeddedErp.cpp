/*
 * Turns an embedded database handle into a logged-in ERP session. Opening checks the schema files
 * and the password, then builds a shared state, a private in-memory schema, the privileges, the
 * SQL routines and, last, the access check. That check must come last, because it would deny the
 * attach, the DDL and the insert that prepare the session. The routines registered on the handle
 * own the state, while the map here holds weak pointers that setRole uses to find it again.
 */
#include "erp/EmbeddedErp.h"

#include "erp/ErpRoutines.h"
#include "erp/ErpSchema.h"
#include "erp/ErpSecurity.h"
#include "platform/db/embedded/SqliteStatement.h"
#include "platform/db/embedded/EmbeddedEngine.h"

#include <QDir>

namespace erp {

using platform::db::embedded::SqliteStatement;
using platform::db::embedded::execSql;

using platform::db::DbError;
using platform::db::EmbeddedSession;

namespace {
// Every stored schema has its file in the folder: a missing one fails the connect naming the file,
// instead of "no such table" in the middle of a report.
void requireSchemaFiles(EmbeddedSession &session)
{
    QStringList attached;
    SqliteStatement list(session.handle(), QStringLiteral("SELECT name FROM pragma_database_list"));
    while (list.step()) attached << list.value(0).toString().toUpper();
    for (const QString &schema : storedSchemas()) {
        if (!attached.contains(schema))
            throw DbError(QStringLiteral("Falta o arquivo de esquema \"%1\" na pasta do ERP embutido.")
                              .arg(QDir(session.folder()).filePath(schema + QStringLiteral(".db"))));
    }
}
}  // namespace

void EmbeddedErp::openSession(EmbeddedSession &session, const QString &user, const QString &password)
{
    sqlite3 *db = session.handle();
    // Runs before the login check, which treats a missing SYS schema as a denied logon and would
    // hide the real cause.
    requireSchemaFiles(session);
    checkLogin(db, user, password);

    auto state = std::make_shared<ErpSessionState>();
    state->db = db;
    state->session = &session;
    state->user = user.toUpper();

    session.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(QLatin1String(kSessionSchema)));
    execSql(db, schemaDdl(QLatin1String(kSessionSchema)));
    // Needs the session schema already attached: the guarded schemas are collected from the
    // handle's database list.
    loadPrivileges(*state);
    if (state->guardedSchemas.contains(QStringLiteral("ZELTA_FIS"))) {
        // A snapshot taken at login, which SET_EMPRESA consults later. Inactive companies are left
        // out.
        SqliteStatement allowed(db, QStringLiteral("INSERT INTO ZELTA.EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) "
                                                   "SELECT DISTINCT UE.CODIGO_EMPRESA "
                                                   "FROM ZELTA_FIS.USUARIO_EMPRESA UE "
                                                   "JOIN ZELTA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = UE.CODIGO_EMPRESA "
                                                   "WHERE UE.USUARIO = ? AND E.ATIVA = 1"));
        allowed.run({state->user});
    }
    // The routines take owning references, so the raw pointer kept by the access check stays valid
    // after the local one is gone.
    registerRoutines(state);
    installAccessCheck(*state);

    QMutexLocker lock(&m_mutex);
    // Closed sessions leave expired entries behind, and each login sweeps them. A new handle at a
    // reused address replaces the old entry.
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = it->expired() ? m_sessions.erase(it) : std::next(it);
    m_sessions.insert(db, state);
}

void EmbeddedErp::setRole(EmbeddedSession &session, const QString &role, const QString &password)
{
    const std::shared_ptr<ErpSessionState> state = stateOf(session);
    if (!state)
        throw DbError(QStringLiteral("ORA-01012: not logged on"), {}, 1012);
    enableRole(*state, role, password);
}

QHash<QString, QString> EmbeddedErp::routines() const
{
    return routineNames();
}

std::shared_ptr<ErpSessionState> EmbeddedErp::stateOf(const EmbeddedSession &session)
{
    QMutexLocker lock(&m_mutex);
    // An unknown handle yields an empty weak pointer, so it gives null just as an expired entry
    // does.
    return m_sessions.value(session.handle()).lock();
}

void installEmbeddedErp()
{
    static EmbeddedErp erp;  // outlives every connection: destroyed at exit
    platform::db::registerEmbeddedEngine(&erp);
}

}  // namespace erp
