#pragma once
// Turns one statement in Oracle SQL, as production sends it, into SQLite SQL for the embedded engine.
// It rewrites a closed list of Oracle-only forms and nothing else:
//   - bare SYSDATE (the statement's clock, in the stored date form) and USER (the session's user);
//   - routine calls by qualified name, with or without parentheses, into the registered function;
//   - "BEGIN <call>; [<call>; ...] END;" into the calls, run in order;
//   - "SET ROLE <role> [IDENTIFIED BY <password>]" into the extension's role check;
//   - "DELETE <table> WHERE ..." (no FROM) into "DELETE FROM";
//   - the empty literal '' into NULL; DATE 'YYYY-MM-DD' literals; a literal in the session's date
//     format compared with a value ("x BETWEEN '01/03/2024' AND ...") into a date, as Oracle converts it;
//   - || + - into ORACLE_CONCAT / ORACLE_ADD / ORACLE_SUB with Oracle's precedence (|| ranks with + and -),
//     and the right operand of / into ORACLE_DIVISOR (zero raises ORA-01476, the division is decimal);
//   - ORDER BY items get Oracle's NULL placement (last when ascending, first when descending);
//   - MINUS into EXCEPT;
//   - named parameters ":name" into numbered ones, one number per distinct name (letter case ignored).
// String literals, quoted names and comments are never touched. An outer join written with "(+)" is
// refused with a clear message (our SQL uses ANSI joins), and so is a statement with parentheses or
// CASE nested more than 100 deep.
#include "platform/db/embedded/OracleFormats.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace platform::db::embedded {

struct RewriteContext {
    QString userName;                  // what USER returns (upper case; empty gives NULL)
    QByteArray now;                    // what SYSDATE returns, in the stored date form
    QHash<QString, QString> routines;  // qualified upper-case name -> SQL function name
    NlsSettings nls;
};

struct SqliteStatement {
    QString sql;
    QStringList parameters;  // upper-case names; "?1" is parameters[0]
};

struct RewrittenCommand {
    enum class Kind { Statement, Block, SetRole };
    Kind kind = Kind::Statement;
    QList<SqliteStatement> statements;  // one for a statement, one per call of a block
    QString role;                       // SetRole
    QString rolePassword;               // SetRole; never shown anywhere
    QSet<QString> quotedNames;          // names written in double quotes (they keep their letter case)
};

// Throws DbError (the statement attached) for forms the engine refuses.
RewrittenCommand rewriteOracleSql(const QString &sql, const RewriteContext &context);

// The statement as it may appear in a message or log: a SET ROLE password is masked.
QString statementForMessages(const QString &sql);

}  // namespace platform::db::embedded
