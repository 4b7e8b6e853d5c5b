/*
 * Makes each *.db file of a folder a schema of one open SQLite connection. The folder is checked
 * first; then its files are listed and taken in name order, each one attached and its objects
 * counted before the next is touched. The helpers catch DbError and hand back a result plus
 * SQLite's message, so that attachSchemaFolder can throw its own text naming the file. The first
 * problem ends the work, with the files before it already attached to the handle.
 */
#include "platform/db/embedded/SchemaFolder.h"

#include "platform/db/DbTypes.h"
#include "platform/db/embedded/SqliteStatement.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace platform::db::embedded {

namespace {

QString lastError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Runs one statement with an optional text parameter; returns false with SQLite's message on failure.
bool run(sqlite3 *db, const QByteArray &sql, const QString &parameter, QString *error)
{
    try {
        SqliteStatement statement(db, QString::fromUtf8(sql));
        // Only a null string means "no parameter"; an empty one would still be bound as ?1.
        statement.run(parameter.isNull() ? QVariantList() : QVariantList{parameter});
        return true;
    } catch (const DbError &) {
        *error = lastError(db);  // SQLite's own words, as the folder's messages quote them
        return false;
    }
}

// The number of objects (tables, views, indexes) the attached schema holds; -1 with SQLite's message
// when its catalogue cannot be read.
int objectCount(sqlite3 *db, const QByteArray &quotedSchema, QString *error)
{
    try {
        // Counting the catalogue's rows makes SQLite read the file itself, which brings out damage
        // that the attach did not report.
        SqliteStatement statement(db, QString::fromUtf8("SELECT count(*) FROM " + quotedSchema + ".sqlite_master"));
        if (statement.step()) return statement.value(0).toInt();
    } catch (const DbError &) {
    }
    *error = lastError(db);
    return -1;
}

}  // namespace

void attachSchemaFolder(sqlite3 *db, const QString &folder)
{
    if (folder.trimmed().isEmpty())
        throw DbError(QStringLiteral("A pasta do banco de dados embutido não foi informada (parâmetro Database)."));
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        throw DbError(QStringLiteral("A pasta do banco de dados embutido não foi encontrada: \"%1\".").arg(folder));
    if (!info.isReadable())
        throw DbError(QStringLiteral("Sem permissão de leitura na pasta do banco de dados embutido: \"%1\".").arg(folder));

    // The folder is listed twice, with and without the Readable filter, and a file found only in
    // the second list is one the process may not read. With A.db readable and B.db not, files
    // holds A and all holds A and B, so B is named in the error instead of being skipped silently.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    const QFileInfoList all = QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &f : all) {
        if (!files.contains(f))
            throw DbError(QStringLiteral("Sem permissão de leitura no arquivo de esquema \"%1\".").arg(f.absoluteFilePath()));
    }
    // Comes after the permission check, so a folder whose only file is unreadable reports the
    // permission and not an absence of files.
    if (files.isEmpty())
        throw DbError(QStringLiteral("Nenhum arquivo de esquema (*.db) na pasta do banco de dados embutido: \"%1\".")
                          .arg(folder));

    // The pattern admits no double quote, so the name can be wrapped in quotes below without
    // doubling any. It also refuses a dot: A.B.db has the base name A.B and is rejected.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    for (const QFileInfo &f : files) {
        const QString schema = f.completeBaseName().toUpper();
        const QString path = f.absoluteFilePath();
        if (!validName.match(schema).hasMatch())
            throw DbError(QStringLiteral("Nome de arquivo de esquema inválido: \"%1\" (use <ESQUEMA>.db, com letras, "
                                         "números e _).")
                              .arg(path));
        QString error;
        const QByteArray quoted = '"' + schema.toUtf8() + '"';
        const bool attached = run(db, "ATTACH DATABASE ?1 AS " + quoted, path, &error);
        // Read before anything else runs on the handle, since the next call would replace the
        // code. A failed attach with NOTADB or CORRUPT is let through, so that it gets the
        // "damaged" message below, with error already filled by run.
        const int code = sqlite3_errcode(db);
        if (!attached && code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
            throw DbError(QStringLiteral("Não foi possível abrir o arquivo de esquema \"%1\": %2").arg(path, error));
        const int objects = attached ? objectCount(db, quoted, &error) : -1;
        if (objects < 0)
            throw DbError(QStringLiteral("O arquivo de esquema \"%1\" está danificado ou não é um banco SQLite: %2")
                              .arg(path, error));
        // An empty file opens as an empty database: refused here, not as "no such table" mid-report.
        if (objects == 0)
            throw DbError(QStringLiteral("O arquivo de esquema \"%1\" está vazio: não tem nenhuma tabela.").arg(path));
    }
}

}  // namespace platform::db::embedded
