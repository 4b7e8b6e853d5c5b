#pragma once
// An engine over one of Qt's SQL drivers (QOCI for Oracle, QODBC): statements are sent exactly as
// written, parameters bound by name. Each statement text is prepared once per session and kept
// (the most recently used ones, a few dozen), so running it again with new values only binds and
// executes.
#include "platform/db/Engine.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class QSqlQuery;

namespace platform::db {

class Connection;

class QtSqlEngine : public Engine {
public:
    // Opens a session with the Qt driver `qtDriver` from the connection's "Database", "User_Name" and
    // "Password". Throws DbError, with a message naming what to install when the driver is missing.
    QtSqlEngine(const Connection &connection, const QString &qtDriver);
    ~QtSqlEngine() override;

    ResultSet execute(const QString &sql, const ParamList &params) override;
    // One prepared statement, the arrays bound by name, Qt's batch execution (array binding on Oracle).
    qint64 executeBatch(const QString &sql, const ParamList &params) override;
    void close() override;

private:
    struct Prepared {
        std::shared_ptr<QSqlQuery> query;
        QStringList names;  // distinct parameter names of the text
        quint64 lastUse = 0;
    };
    Prepared &prepared(const QString &sql);
    void bind(Prepared &statement, const QString &sql, const ParamList &params, bool arrays);

    QString m_name;  // Qt's connection name, unique per engine
    QHash<QString, Prepared> m_prepared;
    quint64 m_uses = 0;
};

}  // namespace platform::db
