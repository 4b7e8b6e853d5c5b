#pragma once
// The Oracle built-ins that the library's SQL uses, registered as SQLite functions with Oracle's
// semantics (empty text is NULL, DECODE matches NULL with NULL, character-based SUBSTR/INSTR/LENGTH,
// accent-aware UPPER/LOWER, decimal ROUND/TRUNC, TO_CHAR/TO_DATE/TO_NUMBER format models), and the
// helpers the rewriter calls for operators whose meaning differs in SQLite:
//   ORACLE_CONCAT(a, b, ...)  a || b || ...  (NULL operands are skipped; an empty result is NULL)
//   ORACLE_ADD(a, b), ORACLE_SUB(a, b)  a + b, a - b  (date arithmetic in days)
//   ORACLE_DIVISOR(b)  the right operand of "/": raises ORA-01476 for zero, makes the division decimal
//   ORACLE_NUMBER_CHECK(x)  what is compared with a number: ORA-01722 unless it holds one; else 1
//   ORACLE_DECODE_MATCH(e, s[, s1]), ORACLE_DECODE_RESULT(r, r1)  DECODE's comparison and typed result
#include "platform/db/embedded/OracleFormats.h"

struct sqlite3;

namespace platform::db::embedded {

// Registers every function on the handle. `nls` must outlive the handle's statements; conversions
// without an explicit format follow it. Throws DbError when SQLite refuses a registration.
void registerOracleFunctions(sqlite3 *db, const NlsSettings *nls);

}  // namespace platform::db::embedded
