#pragma once
// What a database stand-in plugs into the embedded engine: the check of a login and of a role, the
// routines (package procedures and functions) that SQL may call by their qualified Oracle names, and
// the objects each session gets for itself. The engine knows nothing of any particular database.
#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace platform::db {

// One open session of the embedded engine, as an extension sees it.
class EmbeddedSession {
public:
    virtual ~EmbeddedSession() = default;
    virtual sqlite3 *handle() const = 0;
    virtual QString folder() const = 0;    // the schema folder ("server name")
    virtual QString userName() const = 0;  // as given at login, upper case
    // Session state kept for the life of the session (package variables, enabled roles, ...).
    // Two keys are the session's national-language settings, which the engine's conversions without
    // an explicit format follow: "NLS_DATE_FORMAT" (an Oracle date format model, default
    // "DD/MM/YYYY") and "NLS_NUMERIC_CHARACTERS" (decimal then group character, default ".,").
    // setState never throws, so SQL functions may call it.
    virtual QVariant state(const QString &key) const = 0;
    virtual void setState(const QString &key, const QVariant &value) = 0;
    // Runs plain SQLite SQL (no Oracle rewriting), for the extension's own set-up. Throws DbError.
    virtual void exec(const QString &sqliteSql) = 0;
};

class EmbeddedExtension {
public:
    virtual ~EmbeddedExtension() = default;

    // Called once the schema files are attached, before any statement of the caller. Checks the
    // account (throws DbError with Oracle's code and text, e.g. "ORA-01017: ...", never the password),
    // then creates the session's private objects and registers its routines on session.handle().
    virtual void openSession(EmbeddedSession &session, const QString &user, const QString &password) = 0;

    // "SET ROLE <role> IDENTIFIED BY <password>". Throws DbError (ORA-01979, ORA-01924, ...).
    virtual void setRole(EmbeddedSession &session, const QString &role, const QString &password) = 0;

    // Qualified routine names that SQL may call, upper case ("ZELTA.PKG_ZELTA.GET_EMPRESA"), each with
    // the name of the SQL function registered for it on the session's handle.
    virtual QHash<QString, QString> routines() const = 0;
};

}  // namespace platform::db
