/*
 * Answers Qt's SQL classes from memory instead of a database. A connection opens through
 * Driver::open, which the login check may refuse, and createResult() then hands out Result
 * objects. There, reset, exec and execBatch meet in run(), which logs the statement, asks the
 * responder for an Answer and keeps it for the fetch and data calls. The log, both callbacks, the
 * last connect options and the orphan count are file-level globals, so they outlast a connection;
 * clear() empties the log alone.
 */
#include "RecordingDriver.h"

#include "platform/db/Connection.h"
#include "platform/db/QtSqlEngine.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlDriverCreator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace testsupport::recording {

namespace {
QList<Statement> g_statements;
QString g_connectOptions;
std::function<Answer(const Statement &)> g_responder;
std::function<QString(const QString &, const QString &)> g_loginCheck;
int g_orphans = 0;

// Every statement is also appended to a file named by the test environment, so a later step can
// check the Oracle syntax of all statements the tests captured.
void appendToCaptureFile(const QString &sql)
{
    // Without the variable nothing is written. The file is reopened in append mode for each
    // statement, so texts from earlier runs stay, and the marker line separates statements that
    // span several lines.
    const QByteArray path = qgetenv("R20_ORACLE_STATEMENTS_FILE");
    if (path.isEmpty()) return;
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::Append)) file.write(sql.toUtf8() + "\n/*--statement--*/\n");
}

class Result : public QSqlResult {
public:
    explicit Result(const QSqlDriver *driver) : QSqlResult(driver) {}
    // QSqlResult holds its driver through a guarded pointer, so driver() turns null once the
    // driver object has been destroyed.
    ~Result() override
    {
        if (!driver()) ++g_orphans;  // the driver went with its connection before this statement
    }

protected:
    // value() yields an invalid QVariant for an index out of range, so a scripted row shorter than
    // the column list reads as null in its missing columns.
    QVariant data(int i) override { return m_answer.rows.value(at()).value(i); }
    bool isNull(int i) override { return data(i).isNull(); }
    bool reset(const QString &sql) override
    {
        setQuery(sql);
        return run(sql, {});
    }
    bool prepare(const QString &sql) override
    {
        setQuery(sql);
        return true;
    }
    bool exec() override
    {
        QVariantMap binds;
        // The map is keyed by placeholder name, so a name met twice leaves one entry, holding the
        // later value.
        for (int i = 0; i < boundValueCount(); ++i) binds.insert(boundValueName(i), boundValue(i));
        return run(lastQuery(), binds);
    }
    bool execBatch(bool) override
    {
        QVariantMap binds;
        for (int i = 0; i < boundValueCount(); ++i) binds.insert(boundValueName(i), boundValue(i).toList());
        return run(lastQuery(), binds, true);
    }
    bool fetch(int i) override
    {
        if (i < 0 || i >= m_answer.rows.size()) return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    // With no rows this asks for fetch(-1), which the range check refuses.
    bool fetchLast() override { return fetch(int(m_answer.rows.size()) - 1); }
    int size() override { return int(m_answer.rows.size()); }
    int numRowsAffected() override { return 0; }
    QSqlRecord record() const override
    {
        QSqlRecord rec;
        for (int c = 0; c < m_answer.columns.size(); ++c) {
            // A column takes its type from its first non-null value: rows holding null, then 7,
            // make it an integer column. With nothing but nulls it is declared as text.
            QVariant sample;
            for (const auto &row : m_answer.rows)
                if (!row.value(c).isNull()) { sample = row.value(c); break; }
            rec.append(QSqlField(m_answer.columns[c], sample.isValid() ? sample.metaType() : QMetaType::fromType<QString>()));
        }
        return rec;
    }

private:
    bool run(const QString &sql, const QVariantMap &binds, bool batch = false)
    {
        const Statement statement{sql, binds, batch};
        // Logged before the responder runs, so a statement answered with an error is still in the
        // list.
        g_statements.append(statement);
        appendToCaptureFile(sql);
        m_answer = g_responder ? g_responder(statement) : Answer{};
        if (!m_answer.error.isEmpty()) {
            setLastError(QSqlError(QString(), m_answer.error, QSqlError::StatementError));
            return false;
        }
        // Column names decide whether this counts as a query: an Answer without them, such as the
        // default one, is treated as a statement that returns no rows.
        setSelect(!m_answer.columns.isEmpty());
        setActive(true);
        // Qt's next() calls fetchFirst() from this position, so reading starts at row 0.
        setAt(QSql::BeforeFirstRow);
        return true;
    }
    Answer m_answer;
};

class Driver : public QSqlDriver {
public:
    bool hasFeature(DriverFeature feature) const override
    {
        // NamedPlaceholders makes Qt pass the SQL on with its names instead of rewriting them to
        // question marks. QuerySize is not claimed, so QSqlQuery::size() reports -1 whatever
        // Result::size() returns.
        return feature == PreparedQueries || feature == NamedPlaceholders || feature == BLOB || feature == Unicode ||
               feature == BatchOperations;
    }
    bool open(const QString &, const QString &user, const QString &password, const QString &, int,
              const QString &options) override
    {
        // Stored ahead of the login check, so a refused login updates it too.
        g_connectOptions = options;
        const QString refusal = g_loginCheck ? g_loginCheck(user, password) : QString();
        if (!refusal.isEmpty()) {
            setLastError(QSqlError(QString(), refusal, QSqlError::ConnectionError));
            setOpenError(true);
            return false;
        }
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override { setOpen(false); }
    QSqlResult *createResult() const override { return new Result(this); }
};
}  // namespace

void install()
{
    static bool registered = false;
    if (!registered) {
        QSqlDatabase::registerSqlDriver(QStringLiteral("R20RECORD"), new QSqlDriverCreator<Driver>);
        registered = true;
    }
    // Repeated on every call, unlike the driver registration, because uninstall() puts another
    // engine under the same id.
    platform::db::Connection::registerEngine(QStringLiteral("Ora"), [](const platform::db::Connection &c) {
        return platform::db::oracleEngine(c, QStringLiteral("R20RECORD"));
    });
}

void uninstall()
{
    platform::db::Connection::registerEngine(QStringLiteral("Ora"), [](const platform::db::Connection &c) {
        return platform::db::oracleEngine(c);
    });
}

void clear() { g_statements.clear(); }

QString connectOptions() { return g_connectOptions; }
int statementsOutlivingTheirConnection() { return g_orphans; }
QList<Statement> statements() { return g_statements; }

QStringList statementTexts()
{
    QStringList texts;
    for (const auto &s : g_statements) texts << s.sql;
    return texts;
}

void setResponder(std::function<Answer(const Statement &)> responder) { g_responder = std::move(responder); }
void setLoginCheck(std::function<QString(const QString &, const QString &)> check) { g_loginCheck = std::move(check); }

}  // namespace testsupport::recording
