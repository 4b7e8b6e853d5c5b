#pragma once
// An engine over one of Qt's SQL drivers (QOCI for Oracle, QODBC): statements are sent exactly as
// written, parameters bound by name.
#include "platform/db/Engine.h"

#include <QString>

namespace platform::db {

class Connection;

class QtSqlEngine : public Engine {
public:
    // Opens a session with the Qt driver `qtDriver` from the connection's "Database", "User_Name" and
    // "Password". Throws DbError, with a message naming what to install when the driver is missing.
    QtSqlEngine(const Connection &connection, const QString &qtDriver);
    ~QtSqlEngine() override;

    ResultSet execute(const QString &sql, const ParamList &params) override;
    void close() override;

private:
    QString m_name;  // Qt's connection name, unique per engine
};

}  // namespace platform::db
