#pragma once
// Turns one statement in Oracle SQL, as production sends it, into SQLite SQL for the embedded engine.
// It rewrites a closed list of Oracle-only forms (and one form SQLite runs slowly) and nothing else:
//   - bare SYSDATE into the hidden parameter kClockParameter, which the engine binds to the current time
//     at each execution (so a prepared statement can run again), and USER into the session's user;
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
//   - TRIM([LEADING | TRAILING | BOTH] [c] FROM s) into ORACLE_TRIM(side, s, c) (SQLite has no such form;
//     c must be one character, ORA-30001 otherwise);
//   - DECODE(e, s1, r1, ...) into a CASE that evaluates only the branch it returns: each search value
//     compared with e as the type of s1 (ORACLE_DECODE_MATCH), each result given the type of r1
//     (ORACLE_DECODE_RESULT), as Oracle types DECODE. Only a literal, a parameter or a plain column is
//     taken as the model of a type, since it is evaluated again; other models leave values as they are;
//   - a comparison (= <> != ^= < > <= >=) of a number (a literal, or a parameter bound to a number) with
//     another operand: the number gets numeric affinity ("CAST(n AS NUMERIC)"), so text is compared as
//     the number it holds, and the other operand is checked first (ORACLE_NUMBER_CHECK: text that holds
//     no number raises ORA-01722), as Oracle converts text to a number;
//   - a comparison of two text literals (CHAR values) without their trailing blanks, as Oracle compares
//     them blank-padded ('a ' = 'a' holds);
//   - "A.B IN (SELECT C FROM T WHERE ...)" as a conjunct of a WHERE that also pins A.B to a parameter
//     ("A.B = :P") into "EXISTS (SELECT 1 FROM T WHERE (...) AND C = A.B)": the same rows there, and one
//     lookup instead of a list SQLite would build again at each execution;
//   - named parameters ":name" into numbered ones, one number per distinct name (letter case ignored).
// String literals, quoted names and comments are never touched. An outer join written with "(+)" is
// refused with a clear message (our SQL uses ANSI joins), and so is a statement with parentheses or
// CASE nested more than 100 deep.
#include "platform/db/embedded/OracleFormats.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace platform::db::embedded {

// The parameter name that stands for SYSDATE in a rewritten statement; no statement can write it.
inline const QString kClockParameter = QStringLiteral(" SYSDATE");

struct RewriteContext {
    QString userName;                  // what USER returns (upper case; empty gives NULL)
    QHash<QString, QString> routines;  // qualified upper-case name -> SQL function name
    NlsSettings nls;
    QSet<QString> numberParameters;    // upper-case names of the parameters bound to a number
};

struct RewrittenStatement {
    QString sql;
    QStringList parameters;  // upper-case names; "?1" is parameters[0]
};

struct RewrittenCommand {
    enum class Kind { Statement, Block, SetRole };
    Kind kind = Kind::Statement;
    QList<RewrittenStatement> statements;  // one for a statement, one per call of a block
    QString role;                       // SetRole
    QString rolePassword;               // SetRole; never shown anywhere
    QSet<QString> quotedNames;          // names written in double quotes (they keep their letter case)
};

// Throws DbError (the statement attached) for forms the engine refuses.
RewrittenCommand rewriteOracleSql(const QString &sql, const RewriteContext &context);

// The statement as it may appear in a message or log: a SET ROLE password is masked.
QString statementForMessages(const QString &sql);

}  // namespace platform::db::embedded
