/*
 * Attaches every stored schema file to one in-memory SQLite connection, so a single handle reaches
 * all of them by name. Construction either completes or closes the handle and throws. A flag set
 * by begin and cleared by commit tells the destructor whether to roll back.
 */
#include "erp/ErpFolder.h"

#include "erp/ErpSchema.h"
#include "platform/db/embedded/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace erp {

using platform::db::embedded::SqliteStatement;
using platform::db::embedded::execSql;

using platform::db::DbError;

QString ErpFolder::schemaFile(const QString &folder, const QString &schema)
{
    return QDir(folder).filePath(schema + QStringLiteral(".db"));
}

ErpFolder::ErpFolder(const QString &folder, Mode mode)
{
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        sqlite3_close(m_db);
        throw DbError(QStringLiteral("Não foi possível abrir o SQLite."));
    }
    try {
        for (const QString &schema : storedSchemas()) {
            const QString file = schemaFile(folder, schema);
            // Tested first because ATTACH would silently create a missing file.
            if (mode == Mode::OpenExisting && !QFileInfo(file).isFile())
                throw DbError(QStringLiteral("Arquivo do esquema %1 não encontrado: %2").arg(schema, file));
            SqliteStatement(m_db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema)).run({file});
        }
        execSql(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        sqlite3_close(m_db);
        throw;
    }
}

ErpFolder::~ErpFolder()
{
    if (m_inTransaction)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

void ErpFolder::begin()
{
    execSql(m_db, QStringLiteral("BEGIN"));
    m_inTransaction = true;
}

void ErpFolder::commit()
{
    execSql(m_db, QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

}  // namespace erp
