/*
 * Runs SQL over a named Qt connection and keeps its prepared queries in a table keyed by the exact
 * statement text. Single runs and batches take the same path: prepared() finds or builds the
 * query, bind() converts the values and sets them by name, the query runs, and finish() releases
 * its results while the preparation stays. A failed prepare or run is thrown as DbError. Closing
 * drops the queries before the connection and empties m_name, which marks the engine as closed.
 */
#include "platform/db/QtSqlEngine.h"

#include "platform/db/Connection.h"
#include "platform/db/WallClock.h"
#include "platform/db/ParamScanner.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform::db {

namespace {
// Shared by the engines of this file, so two engines opened from the same connection still get
// different Qt connection names.
QAtomicInt g_serial;

// Prepared statements kept per session; the least recently used one goes when a new text comes.
constexpr int kPreparedStatements = 32;

QString missingDriverMessage(const QString &qtDriver)
{
    if (qtDriver == QLatin1String("QOCI"))
        return QStringLiteral(
            "O driver Oracle do Qt (QOCI) não está instalado. Instale o Oracle Instant Client e o plugin "
            "libqsqloci.so do Qt 6 na pasta de plugins sqldrivers, ou use DRIVER=ODBC com uma fonte de "
            "dados ODBC do Oracle.");
    if (qtDriver == QLatin1String("QODBC"))
        return QStringLiteral(
            "O driver ODBC do Qt (QODBC) não está instalado. Instale o pacote libqt6sql6-odbc e o driver "
            "ODBC do Oracle (unixODBC).");
    return QStringLiteral("O driver de banco de dados %1 não está instalado.").arg(qtDriver);
}

// Qt's Oracle driver reports a NUMBER(p,s) column with length p and precision s.
FieldType sourceType(const QSqlField &field)
{
    // The declared size decides before the value type does: length 10 with precision 2 gives
    // FmtBcd, length 10 with precision 0 gives Bcd. Only a numeric column without a length falls
    // back to Double or Int64.
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        if (field.length() > 0) return field.precision() > 0 ? FieldType::FmtBcd : FieldType::Bcd;
        return field.metaType().id() == QMetaType::Double ? FieldType::Double : FieldType::Int64;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Bool;
    default:
        return FieldType::String;
    }
}

QVariant toBindValue(const Param &p)
{
    // A null still carries a type, so the driver is told what kind of value is missing. Unknown
    // parameters go as null strings.
    if (p.value.isNull() || !p.value.isValid()) {
        switch (p.type) {
        case ParamType::Integer: return QVariant(QMetaType::fromType<qlonglong>());
        case ParamType::Float:
        case ParamType::Currency: return QVariant(QMetaType::fromType<double>());
        case ParamType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
        case ParamType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
        default: return QVariant(QMetaType::fromType<QString>());
        }
    }
    switch (p.type) {
    case ParamType::Integer: return p.value.toLongLong();
    case ParamType::Float:
    case ParamType::Currency: return p.value.toDouble();
    case ParamType::String: return p.value.toString();
    // The reading itself: a value in UTC reaches a DATE column as its own day and time.
    case ParamType::DateTime: return wallClockOfValue(p.value);
    case ParamType::Blob: return p.value.toByteArray();
    case ParamType::Unknown: break;
    }
    // An Unknown parameter reaches the driver just as the caller supplied it, without conversion.
    return p.value;
}
}  // namespace

QtSqlEngine::QtSqlEngine(const Connection &connection, const QString &qtDriver, const QString &connectOptions)
{
    // Checked before anything is registered with Qt, so this throw leaves nothing to undo.
    if (!QSqlDatabase::isDriverAvailable(qtDriver)) throw DbError(missingDriverMessage(qtDriver));
    m_name = QStringLiteral("r20-%1-%2").arg(connection.connectionName()).arg(g_serial.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver, m_name);
    db.setDatabaseName(connection.param(QStringLiteral("Database")));
    db.setUserName(connection.param(QStringLiteral("User_Name")));
    db.setPassword(connection.param(QStringLiteral("Password")));
    db.setConnectOptions(connectOptions);
    // A constructor that throws gets no destructor call, so the failed connection is unregistered
    // here. The error is copied first, and the local handle is released before removeDatabase(),
    // which expects no handle to be still in use.
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        // The driver's text as it wrote it: the password is handed to the driver, never to a message.
        const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        throw DbError(QStringLiteral("Não foi possível conectar ao banco de dados: %1").arg(text));
    }
}

QtSqlEngine::~QtSqlEngine() { close(); }

std::unique_ptr<Engine> oracleEngine(const Connection &connection, const QString &qtDriver)
{
    return std::make_unique<QtSqlEngine>(connection, qtDriver, kOraclePrefetchOptions);
}

void QtSqlEngine::close()
{
    // A second call does nothing, so the destructor can follow an explicit close().
    if (m_name.isEmpty()) return;
    m_prepared.clear();  // the statements go before their connection
    {
        // The inner block ends this handle's life before removeDatabase() runs. The false argument
        // keeps the lookup from opening the connection again.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

// The reference points into the hash, so it holds only until a later call inserts or erases an
// entry. Callers finish with one statement before asking for the next.
QtSqlEngine::Prepared &QtSqlEngine::prepared(const QString &sql)
{
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        auto query = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_name, false));
        // Set before prepare() because the driver may choose its cursor then. It suffices here,
        // since execute() reads rows with next() alone.
        query->setForwardOnly(true);
        // Throws before the table is touched: a text that fails to prepare neither evicts a kept
        // statement nor takes a place.
        if (!query->prepare(sql)) throw DbError(query->lastError().text(), sql);
        // Makes room before inserting, so the table never exceeds the limit: with 32 statements
        // kept, a 33rd text removes the one with the smallest lastUse.
        if (m_prepared.size() >= kPreparedStatements) {
            auto oldest = std::min_element(m_prepared.begin(), m_prepared.end(),
                                           [](const Prepared &a, const Prepared &b) { return a.lastUse < b.lastUse; });
            m_prepared.erase(oldest);
        }
        it = m_prepared.insert(sql, Prepared{std::move(query), distinctParameterNames(sql), 0});
    }
    // Stamps new and found entries alike with a rising counter, so a larger value means a more
    // recent use. The 0 given at insertion is replaced here at once.
    it->lastUse = ++m_uses;
    return *it;
}

// Binds every distinct name the statement holds, once, by name.
void QtSqlEngine::bind(Prepared &statement, const QString &sql, const ParamList &params, bool arrays)
{
    // The statement's names drive the loop: a supplied parameter the text does not mention is
    // ignored, while a name with no match in any letter case throws before the run. The
    // placeholder is bound in the spelling found in the text.
    for (const QString &name : statement.names) {
        auto it = std::find_if(params.begin(), params.end(),
                               [&](const Param &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == params.end()) throw DbError(QStringLiteral("Parâmetro '%1' não informado.").arg(name), sql);
        if (!arrays) {
            statement.query->bindValue(QLatin1Char(':') + name, toBindValue(*it));
            continue;
        }
        QVariantList values;
        // Each element is converted on its own under the parameter's type, so a null inside the
        // array becomes a typed null too.
        for (const QVariant &value : it->value.toList()) values.append(toBindValue({it->name, value, it->type}));
        statement.query->bindValue(QLatin1Char(':') + name, values);
    }
}

namespace {
[[noreturn]] void throwExecError(const QSqlQuery &query, const QString &sql)
{
    // Prefers the database's own text over Qt's combined one. The native code arrives as a string:
    // "942" becomes 942, and one that is not a number becomes 0.
    const QSqlError error = query.lastError();
    throw DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), sql,
                  error.nativeErrorCode().toInt());
}
}  // namespace

ResultSet QtSqlEngine::execute(const QString &sql, const ParamList &params)
{
    Prepared &statement = prepared(sql);
    QSqlQuery &query = *statement.query;
    bind(statement, sql, params, false);
    if (!query.exec()) throwExecError(query, sql);
    ResultSet result;
    if (!query.isSelect()) {
        // Read before finish(), because an inactive query reports -1.
        result.rowsAffected = query.numRowsAffected();
        query.finish();
        return result;
    }
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        // Qt gives -1 for a length or precision it does not know; qMax turns that into 0.
        result.columns.append({f.name(), sourceType(f), qMax(0, f.length()), qMax(0, f.precision())});
    }
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = query.value(i);
            // Drops the driver's typed null for an invalid QVariant, so a null looks the same
            // whatever the column's type.
            if (v.isNull()) row.append(QVariant());
            // The driver builds a DATE in local time; the reading is what the column holds.
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) row.append(wallClockOfValue(v));
            else row.append(v);
        }
        result.rows.append(std::move(row));
    }
    query.finish();  // the cursor goes, the statement stays prepared
    return result;
}

qint64 QtSqlEngine::executeBatch(const QString &sql, const ParamList &params)
{
    const qsizetype rows = batchRowCount(sql, params);
    // An empty batch returns before anything is prepared or sent.
    if (rows == 0) return 0;
    Prepared &statement = prepared(sql);
    QSqlQuery &query = *statement.query;
    bind(statement, sql, params, true);
    if (!query.execBatch()) throwExecError(query, sql);
    // As in execute(), the count must be taken while the query is still active.
    const qint64 changed = query.numRowsAffected();
    query.finish();
    return changed;
}

}  // namespace platform::db
