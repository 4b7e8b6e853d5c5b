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

// Rows Oracle's client fetches per round trip, at most, and the memory it may use for them: a month's
// main data set (7,000 rows and more) comes in a few round trips instead of hundreds, a picker of
// 100,000 rows in about a hundred, and no statement holds more than 4 MB of prefetched rows.
inline const QString kOraclePrefetchOptions =
    QStringLiteral("OCI_ATTR_PREFETCH_ROWS=1000;OCI_ATTR_PREFETCH_MEMORY=4194304");

class QtSqlEngine : public Engine {
public:
    // Opens a session with the Qt driver `qtDriver` from the connection's "Database", "User_Name" and
    // "Password". Throws DbError, with a message naming what to install when the driver is missing.
    // `connectOptions` go to the driver as they are (QSqlDatabase::setConnectOptions).
    QtSqlEngine(const Connection &connection, const QString &qtDriver, const QString &connectOptions = {});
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

// The engine of the driver id "Ora": Oracle through `qtDriver` (Qt's QOCI; the tests' recording
// stand-in), with the prefetch above.
std::unique_ptr<Engine> oracleEngine(const Connection &connection, const QString &qtDriver = QStringLiteral("QOCI"));

}  // namespace platform::db
