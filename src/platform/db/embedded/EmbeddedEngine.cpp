#include "platform/db/embedded/EmbeddedEngine.h"

#include "platform/db/Connection.h"
#include "platform/db/embedded/OracleFunctions.h"
#include "platform/db/embedded/OracleRewriter.h"
#include "platform/db/embedded/SchemaFolder.h"
#include "platform/db/embedded/SqliteValues.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QScopeGuard>
#include <QTimeZone>
#include <memory>
#include <vector>
#include <sqlite3.h>

namespace platform::db {

using namespace embedded;

namespace {

QAtomicInt g_serial;

// How long a statement waits for another connection's write lock on the same files.
constexpr int kBusyTimeoutMs = 30000;

// Statements kept prepared per session; the least recently used one goes when a new one comes.
constexpr int kPreparedCommands = 32;

// The local clock in the stored date form, for SYSDATE. Reading the time zone costs system calls, so
// its offset from UTC is kept until the zone's next change of offset (and an hour at most); the time
// itself is read at every call.
QByteArray localClock()
{
    thread_local qint64 validUntil = 0;  // ms since the epoch
    thread_local int offset = 0;         // seconds east of UTC
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= validUntil) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
        offset = zone.offsetFromUtc(utc);
        validUntil = now + 3600 * 1000;
        const QTimeZone::OffsetData next = zone.nextTransition(utc);
        if (next.atUtc.isValid()) validUntil = qMin(validUntil, next.atUtc.toMSecsSinceEpoch());
    }
    const qint64 local = now / 1000 + offset;  // whole seconds: SYSDATE has no fraction
    const qint64 days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return storedDateText({QDate(1970, 1, 1).addDays(days), int(local - days * 86400)});
}

// True when only blanks, semicolons and comments follow the first statement.
bool onlyTrivia(const char *tail)
{
    const QString rest = QString::fromUtf8(tail);
    int i = 0;
    const int n = int(rest.size());
    while (i < n) {
        if (rest[i].isSpace() || rest[i] == QLatin1Char(';')) {
            ++i;
        } else if (rest.mid(i, 2) == QLatin1String("--")) {
            const int eol = int(rest.indexOf(QLatin1Char('\n'), i));
            i = eol < 0 ? n : eol + 1;
        } else if (rest.mid(i, 2) == QLatin1String("/*")) {
            const int close = int(rest.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else {
            return false;
        }
    }
    return true;
}

struct Finalizer {
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};

// One SQLite statement of a command, prepared once and run again with new values.
struct PreparedStatement {
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt;  // null for a text of only comments
    QStringList parameters;
    bool usesClock = false;
};

// A statement after its run: reset (also after an error, so it can run again) and its values dropped.
auto resetAfterRun(sqlite3_stmt *stmt)
{
    return qScopeGuard([stmt] {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    });
}

// A statement of the caller, rewritten and prepared, kept for the next run of the same text with
// parameters of the same kinds (which of them are numbers decides the rewritten text).
struct PreparedCommand {
    RewrittenCommand::Kind kind = RewrittenCommand::Kind::Statement;
    std::vector<PreparedStatement> statements;
    QSet<QString> quotedNames;
    QString dateFormat;  // the session's date format the text was rewritten under
    quint64 lastUse = 0;
    bool running = false;
};

class Session : public EmbeddedSession {
public:
    sqlite3 *db = nullptr;
    QString folderPath;
    QString user;
    QHash<QString, QVariant> values;
    NlsSettings nls;

    sqlite3 *handle() const override { return db; }
    QString folder() const override { return folderPath; }
    QString userName() const override { return user; }
    QVariant state(const QString &key) const override { return values.value(key); }

    // Never throws: extensions call it from inside SQL functions. A national-language value the
    // engine cannot follow is kept as state but not applied.
    void setState(const QString &key, const QVariant &value) override
    {
        if (key.compare(QLatin1String("NLS_DATE_FORMAT"), Qt::CaseInsensitive) == 0) {
            try {
                DateFormat::compile(value.toString());
                nls.dateFormat = value.toString();
            } catch (const OracleError &) {
                qWarning("Formato de data NLS não reconhecido pelo banco embutido: %s", qPrintable(value.toString()));
            }
        } else if (key.compare(QLatin1String("NLS_NUMERIC_CHARACTERS"), Qt::CaseInsensitive) == 0) {
            const QString chars = value.toString();
            if (chars.size() == 2 && chars[0] != chars[1]) {
                nls.decimal = chars[0];
                nls.group = chars[1];
            } else {
                qWarning("NLS_NUMERIC_CHARACTERS inválido para o banco embutido: %s", qPrintable(chars));
            }
        }
        values.insert(key, value);
    }

    void exec(const QString &sqliteSql) override
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            throw DbError(QStringLiteral("Erro no banco de dados embutido: %1").arg(message), sqliteSql);
        }
    }
};

}  // namespace

struct EmbeddedEngine::Private {
    QString connectionName;
    // The engine's own reference to its Qt connection, held until shutdown(). Qt's registry of
    // connections is emptied when the application object is destroyed, by a routine that runs before
    // the library's own (it was registered later, at the first connection): were the registry's
    // reference the only one, the driver would close SQLite there while the kept statements are still
    // prepared, SQLite would refuse (busy) and the connection would never be closed.
    QSqlDatabase database;
    Session session;
    EmbeddedExtension *extension = nullptr;
    QHash<QString, QString> routines;
    QHash<QString, std::shared_ptr<PreparedCommand>> prepared;  // by text and kinds of its parameters
    quint64 uses = 0;

    void open(const QString &folder, const QString &user, const QString &password);
    void configure();
    ResultSet execute(const QString &sql, const ParamList &params);
    std::shared_ptr<PreparedCommand> command(const QString &sql, const ParamList &params, const QString &shown);
    std::shared_ptr<PreparedCommand> prepare(const RewrittenCommand &rewritten, const QString &shown);
    ResultSet run(const PreparedStatement &statement, const ParamList &params, const QSet<QString> &quotedNames,
                  const QString &shown);
    qint64 change(const PreparedStatement &statement, const ParamList &params, const QString &shown);
    void shutdown();
};

void EmbeddedEngine::Private::open(const QString &folder, const QString &user, const QString &password)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DbError(QStringLiteral("O driver SQLite do Qt (QSQLITE) não está instalado (pacote libqt6sql6-sqlite)."));
    connectionName = QStringLiteral("r20-embedded-%1").arg(g_serial.fetchAndAddRelaxed(1));
    database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(QStringLiteral(":memory:"));
    if (!database.open()) {
        const QString reason = database.lastError().text();
        shutdown();
        throw DbError(QStringLiteral("Não foi possível abrir o banco de dados embutido: %1").arg(reason));
    }
    const QVariant handle = database.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        session.db = *static_cast<sqlite3 *const *>(handle.constData());
    if (!session.db) {
        shutdown();
        throw DbError(QStringLiteral("O driver QSQLITE não expôs a conexão SQLite ao banco de dados embutido."));
    }
    session.folderPath = folder;
    session.user = user.trimmed().toUpper();
    try {
        configure();
        attachSchemaFolder(session.db, folder);
        if (extension) {
            extension->openSession(session, user, password);
            routines = extension->routines();
        }
    } catch (const std::exception &e) {
        shutdown();
        // The extension's login check says why it refused without quoting the password; its message
        // stays as written.
        const auto *dbError = dynamic_cast<const DbError *>(&e);
        throw DbError(dbError ? dbError->message() : QString::fromUtf8(e.what()), QString(),
                      dbError ? dbError->nativeCode() : 0);
    }
}

void EmbeddedEngine::Private::configure()
{
    sqlite3 *db = session.db;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A double-quoted name that matches no column is an error, never a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerOracleFunctions(db, &session.nls);
    // Oracle's LIKE tells letter case apart; this keeps SQLite's own LIKE (and its index use).
    session.exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    session.exec(QStringLiteral("CREATE TABLE main.DUAL (DUMMY VARCHAR2(1)); INSERT INTO main.DUAL VALUES ('X')"));
}

std::shared_ptr<PreparedCommand> EmbeddedEngine::Private::prepare(const RewrittenCommand &rewritten, const QString &shown)
{
    auto command = std::make_shared<PreparedCommand>();
    command->kind = rewritten.kind;
    command->quotedNames = rewritten.quotedNames;
    command->dateFormat = session.nls.dateFormat;
    for (const RewrittenStatement &statement : rewritten.statements) {
        const QByteArray sql = statement.sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(session.db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                          &tail);
        PreparedStatement prepared{std::unique_ptr<sqlite3_stmt, Finalizer>(stmt), statement.parameters,
                                   statement.parameters.contains(kClockParameter)};
        if (rc != SQLITE_OK) throw DbError(sqliteErrorMessage(session.db), shown, sqlite3_extended_errcode(session.db));
        if (tail && !onlyTrivia(tail))
            throw DbError(QStringLiteral("O banco de dados embutido executa um comando SQL por vez."), shown);
        command->statements.push_back(std::move(prepared));
    }
    return command;
}

// The prepared form of a statement: from the cache, or rewritten and prepared now (and kept, unless
// it is a SET ROLE, whose password stays nowhere).
std::shared_ptr<PreparedCommand> EmbeddedEngine::Private::command(const QString &sql, const ParamList &params,
                                                                  const QString &shown)
{
    RewriteContext context;
    QString key = sql;
    key += QChar(0x1F);
    for (const Param &p : params) {
        if (!bindsAsNumber(p)) continue;
        const QString name = p.name.toUpper();
        context.numberParameters.insert(name);
        key += name + QLatin1Char(',');
    }
    const auto found = prepared.constFind(key);
    if (found != prepared.constEnd() && !(*found)->running && (*found)->dateFormat == session.nls.dateFormat) {
        (*found)->lastUse = ++uses;
        return *found;
    }
    context.userName = session.user;
    context.routines = routines;
    context.nls = session.nls;
    RewrittenCommand rewritten;
    try {
        rewritten = rewriteOracleSql(sql, context);
    } catch (const DbError &e) {
        throw DbError(e.message(), shown, e.nativeCode());
    }
    if (rewritten.kind == RewrittenCommand::Kind::SetRole) {
        auto command = std::make_shared<PreparedCommand>();
        command->kind = rewritten.kind;
        if (extension) {
            try {
                extension->setRole(session, rewritten.role, rewritten.rolePassword);
            } catch (const DbError &e) {
                throw DbError(e.message(), shown, e.nativeCode());
            }
        }
        return command;
    }
    std::shared_ptr<PreparedCommand> command = prepare(rewritten, shown);
    if (found != prepared.constEnd() && (*found)->running) return command;  // the kept one is in use: this one is not kept
    if (found == prepared.constEnd() && prepared.size() >= kPreparedCommands) {
        auto oldest = std::min_element(prepared.begin(), prepared.end(),
                                       [](const auto &a, const auto &b) { return a->lastUse < b->lastUse; });
        prepared.erase(oldest);
    }
    command->lastUse = ++uses;
    prepared.insert(key, command);
    return command;
}

ResultSet EmbeddedEngine::Private::run(const PreparedStatement &statement, const ParamList &params,
                                       const QSet<QString> &quotedNames, const QString &shown)
{
    ResultSet result;
    sqlite3_stmt *stmt = statement.stmt.get();
    if (!stmt) {  // only comments
        result.rowsAffected = 0;
        return result;
    }
    const auto reset = resetAfterRun(stmt);
    bindParameters(stmt, statement.parameters, params, shown, statement.usesClock ? localClock() : QByteArray());
    const qint64 changesBefore = sqlite3_total_changes64(session.db);
    result = readRows(stmt, quotedNames, shown);
    if (result.columns.isEmpty()) result.rowsAffected = sqlite3_total_changes64(session.db) - changesBefore;
    return result;
}

// A run whose rows, if any, nobody reads: a row of a batch. Returns the count of rows it changed.
qint64 EmbeddedEngine::Private::change(const PreparedStatement &statement, const ParamList &params, const QString &shown)
{
    sqlite3_stmt *stmt = statement.stmt.get();
    if (!stmt) return 0;
    const auto reset = resetAfterRun(stmt);
    bindParameters(stmt, statement.parameters, params, shown, statement.usesClock ? localClock() : QByteArray());
    const qint64 changesBefore = sqlite3_total_changes64(session.db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throw DbError(sqliteErrorMessage(session.db), shown, sqlite3_extended_errcode(session.db));
    return sqlite3_total_changes64(session.db) - changesBefore;
}

ResultSet EmbeddedEngine::Private::execute(const QString &sql, const ParamList &params)
{
    // The statement as errors show it: a password written in it is masked.
    const QString shown = sql.contains(QLatin1String("IDENTIFIED"), Qt::CaseInsensitive) ? statementForMessages(sql) : sql;
    const std::shared_ptr<PreparedCommand> command = this->command(sql, params, shown);
    command->running = true;
    const auto done = qScopeGuard([&] { command->running = false; });
    switch (command->kind) {
    case RewrittenCommand::Kind::SetRole: return ResultSet{{}, {}, 0};
    case RewrittenCommand::Kind::Block:
        for (const PreparedStatement &call : command->statements) run(call, params, command->quotedNames, shown);
        return ResultSet{{}, {}, 0};
    case RewrittenCommand::Kind::Statement: break;
    }
    return run(command->statements.front(), params, command->quotedNames, shown);
}

void EmbeddedEngine::Private::shutdown()
{
    prepared.clear();  // the statements are finalized before their connection closes
    session.db = nullptr;
    if (connectionName.isEmpty()) return;
    database.close();
    database = QSqlDatabase();  // the last reference but the registry's, when Qt still has it
    QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
}

EmbeddedEngine::EmbeddedEngine(const QString &folder, const QString &user, const QString &password,
                               EmbeddedExtension *extension)
    : d(std::make_unique<Private>())
{
    d->extension = extension;
    d->open(folder, user, password);
}

EmbeddedEngine::~EmbeddedEngine() { close(); }

bool EmbeddedEngine::isOpen() const { return d->session.db != nullptr; }

EmbeddedSession &EmbeddedEngine::session() { return d->session; }

void EmbeddedEngine::close() { d->shutdown(); }

ResultSet EmbeddedEngine::execute(const QString &sql, const ParamList &params)
{
    if (!isOpen()) throw DbError(QStringLiteral("A sessão do banco de dados embutido está fechada."), statementForMessages(sql));
    return d->execute(sql, params);
}

// The rows of a batch in one transaction of their own (a savepoint, so that it also nests in one the
// caller holds): all of them are kept, or none. The statement is prepared once and prepared again
// only when a row's values differ in which of them are numbers.
qint64 EmbeddedEngine::executeBatch(const QString &sql, const ParamList &params)
{
    if (!isOpen()) throw DbError(QStringLiteral("A sessão do banco de dados embutido está fechada."), statementForMessages(sql));
    const qsizetype rows = batchRowCount(sql, params);
    if (rows == 0) return 0;
    const QString shown = sql.contains(QLatin1String("IDENTIFIED"), Qt::CaseInsensitive) ? statementForMessages(sql) : sql;
    QList<QVariantList> columns;
    ParamList values = params;
    for (const Param &p : params) columns.append(p.value.toList());
    QList<bool> numbers(params.size()), previous;
    std::shared_ptr<PreparedCommand> command;
    d->session.exec(QStringLiteral("SAVEPOINT R20_LOTE"));
    try {
        qint64 changed = 0;
        for (qsizetype row = 0; row < rows; ++row) {
            for (qsizetype k = 0; k < values.size(); ++k) {
                values[k].value = columns[k].at(row);
                numbers[k] = bindsAsNumber(values[k]);
            }
            if (!command || numbers != previous || command->kind == RewrittenCommand::Kind::SetRole) {
                command = d->command(sql, values, shown);
                previous = numbers;
            }
            if (command->kind == RewrittenCommand::Kind::SetRole) continue;
            command->running = true;
            const auto done = qScopeGuard([&] { command->running = false; });
            for (const PreparedStatement &statement : command->statements) changed += d->change(statement, values, shown);
        }
        d->session.exec(QStringLiteral("RELEASE R20_LOTE"));
        return changed;
    } catch (...) {
        sqlite3_exec(d->session.db, "ROLLBACK TO R20_LOTE; RELEASE R20_LOTE", nullptr, nullptr, nullptr);
        throw;
    }
}

void registerEmbeddedEngine(EmbeddedExtension *extension)
{
    Connection::registerEngine(QStringLiteral("SQLite"), [extension](const Connection &connection) {
        return std::make_unique<EmbeddedEngine>(connection.param(QStringLiteral("Database")),
                                                connection.param(QStringLiteral("User_Name")),
                                                connection.param(QStringLiteral("Password")), extension);
    });
}

}  // namespace platform::db
