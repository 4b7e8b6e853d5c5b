#pragma once
// A prepared SQLite statement with positional binding on a raw sqlite3 handle: the engine's own
// set-up (the schema folder), and the ERP's set-up, routines and sample generator that plug into it.
// Errors are thrown as platform::db::DbError.
#include "platform/db/DbTypes.h"

#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db::embedded {

class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds by 1-based position: null, integers, doubles, text, bytes; a QDate/QDateTime as
    // 'YYYY-MM-DD HH:MM:SS', the way dates are stored (a QDate at 00:00:00, whatever the local clock
    // did at that midnight).
    void bind(int position, const QVariant &value);
    void bindAll(const QVariantList &values);

    bool step();   // true while there is a row
    void reset();  // ready to run again with new bindings
    void run(const QVariantList &values);  // bind, step to the end, reset

    int columnCount() const;
    QVariant value(int column) const;  // null, qlonglong, double, QString or QByteArray
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(const char *what) const;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

// Runs statements that return no rows (DDL, several statements separated by ';'). Throws DbError.
void execSql(sqlite3 *db, const QString &sql);

// First column of the first row, or a null QVariant when there is none.
QVariant queryValue(sqlite3 *db, const QString &sql, const QVariantList &values = {});

// The stored text form of a date ('YYYY-MM-DD HH:MM:SS').
QString dateText(const QDateTime &value);

}  // namespace platform::db::embedded
