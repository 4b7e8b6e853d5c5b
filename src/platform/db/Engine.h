#pragma once
// One open database session of a Connection. Engines: QtSqlEngine (Oracle through QOCI or QODBC,
// statements sent verbatim) and EmbeddedEngine (SQLite with the ERP's schemas attached).
#include "platform/db/DbTypes.h"

namespace platform::db {

class Engine {
public:
    virtual ~Engine() = default;
    // Runs one statement with its named parameters (matched to the statement's ":name" without regard
    // to letter case; a name may appear several times). Returns the rows of a query, or the count of
    // rows changed. Throws DbError.
    virtual ResultSet execute(const QString &sql, const ParamList &params) = 0;

    // Runs one statement that returns no rows once per row of values: the value of every parameter is
    // a QVariantList with one entry per row, all of the same length, bound with the parameter's type.
    // Rows run in order; returns the count of rows changed. Throws DbError. This default runs
    // execute() once per row and stops at the first failure, leaving the rows before it in place;
    // an engine that can binds the arrays in one call and keeps all or none of the rows.
    virtual qint64 executeBatch(const QString &sql, const ParamList &params);

    virtual void close() = 0;
};

// The number of rows of a batch: the common length of its parameters' value lists. Throws DbError
// naming `sql` when a value is not a list or the lists differ in length.
qsizetype batchRowCount(const QString &sql, const ParamList &params);

// The parameters of row `row` of a batch: each value taken from its list.
ParamList batchRow(const ParamList &params, qsizetype row);

}  // namespace platform::db
