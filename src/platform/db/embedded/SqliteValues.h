#pragma once
// Values in and out of the embedded engine's SQLite statements: parameters bound the way Oracle would
// receive them (empty text is NULL, dates in the stored text form, booleans as 0/1), and result
// columns typed the way the Oracle engine reports them (NUMBER(p,s) as Bcd/FmtBcd, DATE as date-time).
#include "platform/db/DbTypes.h"

#include <QSet>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db::embedded {

// Binds parameters[k] of the statement to "?k+1", looked up by name without regard to letter case;
// the name kClockParameter (SYSDATE) takes `clock`, a date in the stored form. Throws DbError naming
// `statement` when a parameter has no value or a value cannot be bound.
void bindParameters(sqlite3_stmt *stmt, const QStringList &names, const ParamList &params, const QString &statement,
                    const QByteArray &clock = {});

// Whether bindParameters binds the parameter as a number (an integer or a real), not as text, a date,
// a blob or NULL.
bool bindsAsNumber(const Param &param);

// The message of the handle's last error: Oracle's own texts as they are, SQLite's with the engine's
// prefix; an object refused by an access check reads as Oracle's "table or view does not exist".
QString sqliteErrorMessage(sqlite3 *db);

// The type a declared column type stands for ("NUMBER(10,2)", "DATE", "VARCHAR2(40)", ...);
// FieldType::Unknown when the declaration says nothing (an expression).
Column declaredColumn(const QString &name, const char *declaredType);

// Runs the statement to its end and collects its rows. A column without a declared type takes its
// type from its values: whole numbers Int64, other numbers Double, text that is all stored dates
// DateTime, other text String. Column names follow Oracle: upper case unless written in quotes.
// Throws DbError naming `statement`.
ResultSet readRows(sqlite3_stmt *stmt, const QSet<QString> &quotedNames, const QString &statement);

}  // namespace platform::db::embedded
