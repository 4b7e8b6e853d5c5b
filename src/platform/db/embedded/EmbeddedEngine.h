#pragma once
// The embedded database engine (driver id "SQLite"): a folder of SQLite files, one per ERP schema
// (ZELTA_PCP.db, ZELTA_PEC.db, ...), attached under the schema's name to a private in-memory
// database that holds DUAL. Statements arrive in Oracle SQL and are rewritten for a closed list of
// Oracle-only forms (see OracleRewriter.h); the Oracle built-ins our SQL uses are registered as
// functions with Oracle's semantics (see OracleFunctions.h). Dates are stored as text in the one form
// "YYYY-MM-DD HH:MM:SS".
//
// National-language settings: conversions without an explicit format follow the session state keys
// "NLS_DATE_FORMAT" (default "DD/MM/YYYY") and "NLS_NUMERIC_CHARACTERS" (decimal then group
// character, default ".,"), which an extension may set through EmbeddedSession::setState.
//
// Scope: the engine implements what the library's statements and the embedded ERP's stand-in use,
// with Oracle's semantics, and nothing more; it is not a general Oracle. A new Oracle form, function
// or format element enters with the statement that needs it, together with a test of it against
// Oracle's rule, and the rewriter's list (OracleRewriter.h) or the function list (OracleFunctions.h)
// names it. A statement that needs something outside that is refused here with the engine's error,
// never answered by a guess.
#include "platform/db/Engine.h"
#include "platform/db/embedded/EmbeddedExtension.h"

#include <memory>

namespace platform::db {

class EmbeddedEngine : public Engine {
public:
    // Opens a session on the schema folder and hands it to the extension (login check, private
    // objects, routines). With no extension any login is accepted, SET ROLE is accepted and there are
    // no routines. Throws DbError with a Portuguese message that never carries the password.
    EmbeddedEngine(const QString &folder, const QString &user, const QString &password,
                   EmbeddedExtension *extension = nullptr);
    ~EmbeddedEngine() override;

    // A statement is rewritten and prepared once and kept (the most recently used ones, a few dozen)
    // for its next run with new values; which parameters are numbers is part of what is kept, since
    // it shapes the rewritten text. SYSDATE is read again at every run.
    ResultSet execute(const QString &sql, const ParamList &params) override;
    // The rows in one transaction: all are kept or, on a failure, none.
    qint64 executeBatch(const QString &sql, const ParamList &params) override;
    void close() override;

    bool isOpen() const;
    EmbeddedSession &session();  // valid while open

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Registers the engine with Connection under the driver id "SQLite". The connection's "Database"
// parameter names the schema folder; "User_Name" and "Password" are the login. The extension, when
// given, must outlive every connection opened through it.
void registerEmbeddedEngine(EmbeddedExtension *extension = nullptr);

}  // namespace platform::db
