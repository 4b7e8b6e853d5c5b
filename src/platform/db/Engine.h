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
    virtual void close() = 0;
};

}  // namespace platform::db
