/*
 * Owns one prepared SQLite statement from compilation to release and turns SQLite's result codes
 * into DbError carrying the SQL and the extended code. The usual order is construct, bind, step
 * while it returns true while reading values, then reset before new bindings; run does that cycle
 * in one call and discards the rows. queryValue is a one-shot use of the class, while execSql goes
 * straight to SQLite because a prepared statement holds only one statement.
 */
#include "platform/db/embedded/SqliteStatement.h"

#include "platform/db/WallClock.h"
#include "platform/db/embedded/OracleFormats.h"

#include <QDateTime>
#include <sqlite3.h>

namespace platform::db::embedded {

using platform::db::DbError;

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    // When this fails the constructor throws and the destructor does not run; nothing is left to
    // release, since SQLite sets the statement to null on error.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail("prepare");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail(const char *what) const
{
    // The message and code belong to the connection's latest call, so fail must directly follow
    // the call that failed.
    throw DbError(QStringLiteral("SQLite (%1): %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(m_db))),
                  m_sql, sqlite3_extended_errcode(m_db));
}

void SqliteStatement::bind(int position, const QVariant &value)
{
    int rc = SQLITE_OK;
    // A null variant of whatever type is folded into the unknown case and binds SQL NULL.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(m_stmt, position);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local buffer is gone before the
        // statement is stepped. The text bindings below need it for the same reason.
        rc = sqlite3_bind_blob64(m_stmt, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // The reading's own digits: startOfDay() would give 01:00 where the clock skipped midnight.
        const QByteArray text = dateText(wallClockOfValue(value)).toUtf8();
        rc = sqlite3_bind_text(m_stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        // An empty string is bound here as empty text, whereas bindParameters turns it into NULL.
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(m_stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
    if (rc != SQLITE_OK)
        fail("bind");
}

void SqliteStatement::bindAll(const QVariantList &values)
{
    // SQLite counts parameters from 1. A list shorter than the statement's parameters leaves the
    // others as they were, which is NULL on a new or reset statement.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail("step");
}

void SqliteStatement::reset()
{
    // sqlite3_reset keeps the bindings, so they are cleared separately; otherwise a shorter list
    // in the next run would pick up old values.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::run(const QVariantList &values)
{
    bindAll(values);
    // SQLite does its work while being stepped, so rows are passed over until the end instead of
    // stopping at the first.
    while (step()) {
    }
    reset();
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant SqliteStatement::value(int column) const
{
    // The choice follows the storage class of the current row's value and not the column's
    // declaration, so one column can give different types on different rows. Text and bytes are
    // copied out, because SQLite's buffers last only until the next step.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    default:
        return {};
    }
}

void execSql(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text from sqlite3_exec is allocated by SQLite, so it is copied before being freed.
        // Freeing a null pointer does nothing.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DbError(QStringLiteral("SQLite: %1").arg(message), sql, sqlite3_extended_errcode(db));
    }
}

QVariant queryValue(sqlite3 *db, const QString &sql, const QVariantList &values)
{
    SqliteStatement statement(db, sql);
    statement.bindAll(values);
    // No row and a NULL in the first column both give a null QVariant, so a caller cannot tell
    // them apart here.
    return statement.step() ? statement.value(0) : QVariant();
}

QString dateText(const QDateTime &value)
{
    // The reading the value shows, also where the local clock skipped it (Qt then calls it invalid).
    if (!value.date().isValid()) return {};
    return QString::fromLatin1(storedDateText(OraDate::fromDateTime(value)));
}

}  // namespace platform::db::embedded
