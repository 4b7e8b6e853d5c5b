#pragma once
// A query: SQL held as lines, named parameters found in its text, run on a Connection. As a DataSet
// it holds the rows of its last open. ClientDataSet copies the rows of a provider query.
#include "platform/db/DataSet.h"

namespace platform::db {

class Connection;

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Connection *connection = nullptr, QObject *parent = nullptr);

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection) { m_connection = connection; }

    // The SQL lines; the statement is the lines joined with "\n". Changing the text rebuilds the
    // parameter list from it, keeping the value and type of every name that is still there.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void addSql(const QString &line);
    void clearSql();
    QString statement() const { return m_sql.join(QLatin1Char('\n')); }

    // One entry per distinct name, in order of first appearance.
    ParamList &params() { return m_params; }
    const ParamList &params() const { return m_params; }
    Param &paramByName(const QString &name);  // throws DbError when the statement has no such parameter
    void setParam(const QString &name, const QVariant &value, ParamType type = ParamType::Unknown);
    void clearParams();  // every value back to null, types kept

    qint64 execSql();  // runs a statement that returns no rows; returns the count of rows changed
    // Runs a statement that returns no rows once per row of values: every parameter's value is a
    // QVariantList, one entry per row (Connection::executeBatch). Returns the count of rows changed.
    qint64 execBatch();
    ResultSet run();   // runs the statement with the current parameters; the query itself stays as it is

protected:
    ResultSet fetch() override;

private:
    void rebuildParams();
    Connection *m_connection;
    QStringList m_sql;
    ParamList m_params;
};

class ClientDataSet : public DataSet {
    Q_OBJECT
public:
    explicit ClientDataSet(QObject *parent = nullptr) : DataSet(parent) {}
    Query *provider() const { return m_provider; }
    void setProvider(Query *query) { m_provider = query; }

protected:
    ResultSet fetch() override;  // runs the provider with its current parameters

private:
    Query *m_provider = nullptr;
};

}  // namespace platform::db

namespace platform::db {

// A data set over rows given in code (a report's own pipeline, tests).
class ResultDataSet : public DataSet {
    Q_OBJECT
public:
    explicit ResultDataSet(QObject *parent = nullptr) : DataSet(parent) {}
    void setResult(const ResultSet &result) { m_result = result; }

protected:
    ResultSet fetch() override { return m_result; }

private:
    ResultSet m_result;
};

}  // namespace platform::db
