/*
 * Keeps a parameter list in step with the SQL lines and hands both to the connection. Each change
 * made through setSql(), addSql() or clearSql() rescans the joined text, so the lines come first
 * and the values after. Opening the data set, execSql() and a ClientDataSet's fetch all go through
 * run().
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/ParamScanner.h"

namespace platform::db {

Query::Query(Connection *connection, QObject *parent) : DataSet(parent), m_connection(connection) {}

void Query::setSql(const QStringList &lines)
{
    m_sql = lines;
    rebuildParams();
}

void Query::addSql(const QString &line)
{
    m_sql.append(line);
    rebuildParams();
}

void Query::clearSql()
{
    m_sql.clear();
    rebuildParams();
}

void Query::rebuildParams()
{
    ParamList rebuilt;
    for (const QString &name : distinctParameterNames(statement())) {
        // Carries value and type over under the new spelling: if "id" held 7 and the text now says
        // ":ID", the entry becomes "ID", still 7.
        auto it = std::find_if(m_params.begin(), m_params.end(),
                               [&](const Param &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
        rebuilt.append(it != m_params.end() ? Param{name, it->value, it->type} : Param{name, {}, ParamType::Unknown});
    }
    // Replaces the whole list, so a Param reference obtained earlier is no longer valid after a
    // text change.
    m_params = std::move(rebuilt);
}

Param &Query::paramByName(const QString &name)
{
    for (Param &p : m_params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p;
    throw DbError(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name), statement());
}

void Query::setParam(const QString &name, const QVariant &value, ParamType type)
{
    Param &p = paramByName(name);
    p.value = value;
    // Unknown, the default, means the type set earlier stays.
    if (type != ParamType::Unknown) p.type = type;
}

void Query::clearParams()
{
    for (Param &p : m_params) p.value = QVariant();
}

ResultSet Query::fetch() { return run(); }

ResultSet Query::run()
{
    if (!m_connection) throw DbError(QStringLiteral("Consulta sem conexão."), statement());
    return m_connection->execute(statement(), m_params);
}

qint64 Query::execSql()
{
    return run().rowsAffected;
}

qint64 Query::execBatch()
{
    if (!m_connection) throw DbError(QStringLiteral("Consulta sem conexão."), statement());
    return m_connection->executeBatch(statement(), m_params);
}

ResultSet ClientDataSet::fetch()
{
    if (!m_provider) throw DbError(QStringLiteral("Conjunto de dados sem provedor."));
    return m_provider->run();
}

}  // namespace platform::db
