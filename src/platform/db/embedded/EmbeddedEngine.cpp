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
#include <sqlite3.h>

namespace platform::db {

using namespace embedded;

namespace {

QAtomicInt g_serial;

// How long a statement waits for another connection's write lock on the same files.
constexpr int kBusyTimeoutMs = 30000;

QString sqliteMessage(sqlite3 *db)
{
    // An extension's access check refused an object: Oracle does not tell it from a missing one.
    if (sqlite3_errcode(db) == SQLITE_AUTH) return QStringLiteral("ORA-00942: table or view does not exist");
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (message.startsWith(QLatin1String("ORA-")) || message.startsWith(QLatin1String("PLS-"))) return message;
    return QStringLiteral("Erro no banco de dados embutido: %1").arg(message);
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

struct StatementGuard {
    sqlite3_stmt *stmt = nullptr;
    ~StatementGuard() { sqlite3_finalize(stmt); }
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
    Session session;
    EmbeddedExtension *extension = nullptr;
    QHash<QString, QString> routines;

    void open(const QString &folder, const QString &user, const QString &password);
    void configure();
    ResultSet run(const SqliteStatement &statement, const ParamList &params, const QSet<QString> &quotedNames,
                  const QString &oracleSql);
    void shutdown();
};

void EmbeddedEngine::Private::open(const QString &folder, const QString &user, const QString &password)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DbError(QStringLiteral("O driver SQLite do Qt (QSQLITE) não está instalado (pacote libqt6sql6-sqlite)."));
    connectionName = QStringLiteral("r20-embedded-%1").arg(g_serial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            const QString reason = db.lastError().text();
            db = QSqlDatabase();
            shutdown();
            throw DbError(QStringLiteral("Não foi possível abrir o banco de dados embutido: %1").arg(reason));
        }
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            session.db = *static_cast<sqlite3 *const *>(handle.constData());
    }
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

ResultSet EmbeddedEngine::Private::run(const SqliteStatement &statement, const ParamList &params,
                                       const QSet<QString> &quotedNames, const QString &oracleSql)
{
    sqlite3 *db = session.db;
    const QByteArray sql = statement.sql.toUtf8();
    StatementGuard guard;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), 0, &guard.stmt, &tail) != SQLITE_OK)
        throw DbError(sqliteMessage(db), oracleSql, sqlite3_extended_errcode(db));
    if (tail && !onlyTrivia(tail))
        throw DbError(QStringLiteral("O banco de dados embutido executa um comando SQL por vez."), oracleSql);
    ResultSet result;
    if (!guard.stmt) {  // only comments
        result.rowsAffected = 0;
        return result;
    }
    bindParameters(guard.stmt, statement.parameters, params, oracleSql);
    const qint64 changesBefore = sqlite3_total_changes64(db);
    result = readRows(guard.stmt, quotedNames, oracleSql);
    if (result.columns.isEmpty()) result.rowsAffected = sqlite3_total_changes64(db) - changesBefore;
    return result;
}

void EmbeddedEngine::Private::shutdown()
{
    session.db = nullptr;
    if (connectionName.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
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
    RewriteContext context;
    context.userName = d->session.user;
    context.now = storedDateText(OraDate::fromDateTime(QDateTime::currentDateTime()));
    context.routines = d->routines;
    context.nls = d->session.nls;
    // The statement as errors show it: a password written in it is masked.
    const QString shown = sql.contains(QLatin1String("IDENTIFIED"), Qt::CaseInsensitive) ? statementForMessages(sql) : sql;
    RewrittenCommand command;
    try {
        command = rewriteOracleSql(sql, context);
    } catch (const DbError &e) {
        throw DbError(e.message(), shown, e.nativeCode());
    }

    switch (command.kind) {
    case RewrittenCommand::Kind::SetRole:
        if (d->extension) {
            try {
                d->extension->setRole(d->session, command.role, command.rolePassword);
            } catch (const DbError &e) {
                throw DbError(e.message(), shown, e.nativeCode());
            }
        }
        return ResultSet{{}, {}, 0};
    case RewrittenCommand::Kind::Block:
        for (const SqliteStatement &call : command.statements) d->run(call, params, command.quotedNames, shown);
        return ResultSet{{}, {}, 0};
    case RewrittenCommand::Kind::Statement: break;
    }
    return d->run(command.statements.first(), params, command.quotedNames, shown);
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
