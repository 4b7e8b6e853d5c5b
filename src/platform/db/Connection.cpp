/*
 * Opens a database session through an engine picked by driver id and brings the values it returns
 * to fixed Qt types. open() looks the factory up in a registry shared by the process and keeps the
 * engine it makes; a null m_engine means closed. execute() passes its result through
 * applyMapRules(), which may first change a column's type and then converts the values to it.
 * executeBatch() returns a count, so it skips that step.
 */
#include "platform/db/Connection.h"

#include "platform/db/QtSqlEngine.h"
#include "platform/db/WallClock.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

namespace platform::db {

namespace {
QMutex g_registryMutex;

// Keys are upper case, and registering, removing and looking up all upper-case the id, so "Ora"
// and "ORA" find the same engine. Callers hold g_registryMutex.
QHash<QString, EngineFactory> &registry()
{
    static QHash<QString, EngineFactory> engines = {
        {QStringLiteral("ORA"), [](const Connection &c) { return oracleEngine(c); }},
        {QStringLiteral("ODBC"), [](const Connection &c) { return std::make_unique<QtSqlEngine>(c, QStringLiteral("QODBC")); }},
    };
    return engines;
}

// Whether `value` already has the C++ type a field of `type` holds: then there is nothing to convert.
bool holdsType(const QVariant &value, FieldType type)
{
    const int id = value.typeId();  // a NULL from the engine has no type: convertTo keeps it NULL
    switch (type) {
    case FieldType::SByte:
    case FieldType::Int16:
    case FieldType::Int32: return id == QMetaType::Int;
    case FieldType::Int64: return id == QMetaType::LongLong;
    case FieldType::Double:
    case FieldType::Bcd:
    case FieldType::FmtBcd: return id == QMetaType::Double;
    case FieldType::DateTime: return id == QMetaType::QDateTime;
    case FieldType::Blob: return id == QMetaType::QByteArray;
    case FieldType::Bool: return id == QMetaType::Bool;
    case FieldType::String: return id == QMetaType::QString;
    case FieldType::Unknown: return true;
    }
    return false;
}

// A value as the canonical Qt type of its delivered field type.
QVariant convertTo(const QVariant &value, FieldType type)
{
    if (value.isNull() || !value.isValid()) return {};
    switch (type) {
    case FieldType::SByte:
    case FieldType::Int16:
    // Rounds to the nearest whole number instead of cutting off: 2.5 becomes 3.
    case FieldType::Int32: return int(qRound64(value.toDouble()));
    // Not taken through double, which cannot hold every whole number above 2^53: 9007199254740993
    // would end in 2.
    case FieldType::Int64: return value.toLongLong();
    case FieldType::Double:
    case FieldType::Bcd:
    case FieldType::FmtBcd: return value.toDouble();
    case FieldType::DateTime: return wallClockOfValue(value);
    case FieldType::Blob: return value.toByteArray();
    case FieldType::Bool: return value.toBool();
    case FieldType::String: return value.toString();
    case FieldType::Unknown: break;
    }
    return value;
}
}  // namespace

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() { close(); }

QString Connection::param(const QString &name) const
{
    for (const auto &p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
    return {};
}

bool Connection::hasParam(const QString &name) const
{
    return std::any_of(m_params.begin(), m_params.end(),
                       [&](const auto &p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void Connection::setParam(const QString &name, const QString &value)
{
    for (auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

void Connection::removeParam(const QString &name)
{
    m_params.removeIf([&](const auto &p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void Connection::registerEngine(const QString &driverId, EngineFactory factory)
{
    QMutexLocker lock(&g_registryMutex);
    registry().insert(driverId.toUpper(), std::move(factory));
}

void Connection::unregisterEngine(const QString &driverId)
{
    QMutexLocker lock(&g_registryMutex);
    registry().remove(driverId.toUpper());
}

void Connection::open()
{
    if (isOpen()) return;
    // The hook runs before the driver id is looked up and the factory gets this connection, so it
    // may still change the id and the parameters.
    if (beforeConnect) beforeConnect(*this);
    EngineFactory factory;
    {
        // The lock covers only the lookup. The factory is copied out and runs unlocked, so it may
        // use the registry itself without a deadlock.
        QMutexLocker lock(&g_registryMutex);
        factory = registry().value(m_driverId.toUpper());
    }
    if (!factory)
        throw DbError(QStringLiteral("Driver de banco de dados desconhecido: \"%1\" (use Ora, ODBC ou SQLite).").arg(m_driverId));
    // Stored before afterConnect runs, so the hook can already call execute() on this connection.
    m_engine = factory(*this);
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // Closed here so that isOpen() does not report a session whose set-up failed; the
            // caller gets the hook's own exception.
            close();
            throw;
        }
    }
}

void Connection::close()
{
    if (!m_engine) return;
    // m_engine is emptied first, so the connection already counts as closed while the engine
    // closes; the local then destroys the engine.
    auto engine = std::move(m_engine);
    engine->close();
}

ResultSet Connection::execute(const QString &sql, const ParamList &params)
{
    if (!m_engine) throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."), sql);
    ResultSet result = m_engine->execute(sql, params);
    applyMapRules(result);
    return result;
}

qint64 Connection::executeBatch(const QString &sql, const ParamList &params)
{
    if (!m_engine) throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."), sql);
    return m_engine->executeBatch(sql, params);
}

void Connection::applyMapRules(ResultSet &result) const
{
    // Values are converted with or without own rules: a column the rules leave alone is still
    // brought to the type the engine reported.
    for (int c = 0; c < result.columns.size(); ++c) {
        Column &column = result.columns[c];
        if (m_ownMapRules) {
            for (const MapRule &rule : m_mapRules) {
                // Both ends of a range count, and the first matching rule wins. With scales 0 to
                // 0, a column of scale 2 goes on to the next rule. The break also keeps the
                // changed type from being matched again.
                if (rule.source == column.type && column.precision >= rule.precisionMin &&
                    column.precision <= rule.precisionMax && column.scale >= rule.scaleMin &&
                    column.scale <= rule.scaleMax) {
                    column.type = rule.target;
                    break;
                }
            }
        }
        // Most values come from the engine in their column's type already; a result of 100,000 rows
        // is not copied through Qt's conversions for nothing.
        for (auto &row : result.rows)
            if (!holdsType(std::as_const(row)[c], column.type)) row[c] = convertTo(row[c], column.type);
    }
}

}  // namespace platform::db
