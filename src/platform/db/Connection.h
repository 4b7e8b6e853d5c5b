#pragma once
// A database connection: a parameter list (name=value, names compared without regard to letter case),
// a driver id that picks the engine, before/after-connect hooks and the type-mapping rules applied to
// every result column read through it.
#include "platform/db/Engine.h"

#include <QObject>
#include <functional>
#include <memory>

namespace platform::db {

// "Deliver a column of type `source` whose precision and scale lie in these ranges as `target`."
struct MapRule {
    FieldType source;
    int precisionMin, precisionMax;
    int scaleMin, scaleMax;
    FieldType target;
};

class Connection;
using EngineFactory = std::function<std::unique_ptr<Engine>(const Connection &)>;

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name) { m_connectionName = name; }

    // "Ora" (default), "ODBC" or "SQLite", or any id registered with registerEngine().
    QString driverId() const { return m_driverId; }
    void setDriverId(const QString &id) { m_driverId = id; }

    // The parameter list. Well-known names: "Database", "User_Name", "Password".
    QList<QPair<QString, QString>> params() const { return m_params; }
    void setParams(const QList<QPair<QString, QString>> &params) { m_params = params; }
    QString param(const QString &name) const;           // empty when absent
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QString &value);  // replaces, or appends when absent
    void removeParam(const QString &name);

    bool loginPrompt() const { return false; }  // never asks for credentials

    QList<MapRule> mapRules() const { return m_mapRules; }
    void setMapRules(const QList<MapRule> &rules) { m_mapRules = rules; }
    bool ownMapRules() const { return m_ownMapRules; }
    void setOwnMapRules(bool on) { m_ownMapRules = on; }

    // Hooks. beforeConnect may change the parameters; afterConnect runs on the fresh session before
    // open() returns, and an exception from it closes the connection and leaves open().
    std::function<void(Connection &)> beforeConnect;
    std::function<void(Connection &)> afterConnect;

    void open();   // throws DbError
    void close();  // harmless when closed
    bool isOpen() const { return m_engine != nullptr; }

    // Runs one statement on the open session. Throws DbError (also when closed).
    ResultSet execute(const QString &sql, const ParamList &params = {});

    // Runs one statement that returns no rows once per row of values (array binding): the value of
    // every parameter is a QVariantList with one entry per row, all of the same length. The same
    // statement text reaches the database once; Oracle gets the arrays in one call, the embedded engine
    // runs the rows in one transaction. Returns the count of rows changed. Throws DbError; on the
    // embedded engine a failure leaves none of the rows.
    qint64 executeBatch(const QString &sql, const ParamList &params);

    // Applies the mapping rules (when ownMapRules) to a result in place.
    void applyMapRules(ResultSet &result) const;

    // Engines by driver id. "Ora" and "ODBC" are built in (Qt's QOCI and QODBC); the embedded engine
    // registers "SQLite". A test may register a stand-in under "Ora".
    static void registerEngine(const QString &driverId, EngineFactory factory);
    static void unregisterEngine(const QString &driverId);

private:
    QString m_connectionName = QStringLiteral("Connection");
    QString m_driverId = QStringLiteral("Ora");
    QList<QPair<QString, QString>> m_params;
    QList<MapRule> m_mapRules;
    bool m_ownMapRules = false;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace platform::db
