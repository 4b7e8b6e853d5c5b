/*
 * Implements the ERP's packaged routines as SQLite functions tied to one session. Each registered
 * function carries a shared pointer to the session state as its user data, and SQLite releases it
 * together with the function. Routines validate their arguments first and report failures as SQL
 * errors; those that run queries catch DbError, because an exception must not unwind through
 * SQLite's C code. Their own queries run with definer's rights, so they work even on tables the
 * session may not read.
 */
#include "erp/ErpRoutines.h"

#include "platform/db/embedded/SqliteStatement.h"
#include "erp/TraceabilityCode.h"
#include "platform/db/embedded/EmbeddedExtension.h"
#include "platform/db/embedded/OracleFormats.h"

#include <QDate>
#include <cmath>
#include <sqlite3.h>

namespace erp {

using platform::db::embedded::SqliteStatement;
using platform::db::embedded::queryValue;

namespace {

using Routine = void (*)(sqlite3_context *, int, sqlite3_value **);

ErpSessionState &stateOf(sqlite3_context *context)
{
    // The user data points to a heap-allocated shared pointer, hence the two dereferences: one to
    // the shared pointer, one to the state.
    return **static_cast<std::shared_ptr<ErpSessionState> *>(sqlite3_user_data(context));
}

void raise(sqlite3_context *context, const QString &message)
{
    // A length of -1 means the text ends at its terminator. SQLite copies the message, so the
    // temporary buffer may go away.
    sqlite3_result_error(context, message.toUtf8().constData(), -1);
}

// A NUMBER argument: false (and the Oracle error set) when the value is not a number.
bool numberArgument(sqlite3_context *context, sqlite3_value *value, QVariant &out)
{
    // The numeric type is asked for, not the plain type, so text that looks like a number is
    // converted: '12' arrives as an integer and '1.5' as a float. 'abc' and blobs reach the
    // default branch.
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        out = QVariant();
        return true;
    case SQLITE_INTEGER:
        out = qlonglong(sqlite3_value_int64(value));
        return true;
    case SQLITE_FLOAT:
        out = sqlite3_value_double(value);
        return true;
    default:
        raise(context, QStringLiteral("ORA-06502: PL/SQL: numeric or value error: character to number conversion error"));
        return false;
    }
}

// A DATE argument, stored as 'YYYY-MM-DD[ HH:MM:SS]'.
bool dateArgument(sqlite3_context *context, sqlite3_value *value, QDate &out)
{
    // A NULL argument succeeds with an invalid date, so callers must cope with one.
    out = QDate();
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return true;
    if (sqlite3_value_type(value) == SQLITE_TEXT) {
        // Called for every row of the traceability queries: the stored form is read directly.
        const char *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
        if (const auto stored = platform::db::embedded::parseStoredDate(bytes, sqlite3_value_bytes(value), true)) {
            out = stored->date;
            return true;
        }
        // Text the direct reader refuses is still accepted when its first ten characters form a
        // date; whatever follows them is ignored.
        const QString text = QString::fromUtf8(bytes);
        out = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (out.isValid())
            return true;
    }
    raise(context, QStringLiteral("ORA-01861: literal does not match format string"));
    return false;
}

void resultText(sqlite3_context *context, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(context);  // Oracle: the empty string is NULL
        return;
    }
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because the array is local.
    sqlite3_result_text(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// Returns 0 when the company is NULL, ZELTA_FIS is not attached, or the company has no row or no
// SIF. Callers pass that 0 on to the code formatting.
qint64 companySif(ErpSessionState &state, const QVariant &company)
{
    if (company.isNull() || !state.guardedSchemas.contains(QStringLiteral("ZELTA_FIS")))
        return 0;
    DefinerRights definer(state);
    return queryValue(state.db, QStringLiteral("SELECT SIF FROM ZELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ?"),
                      {company})
        .toLongLong();
}

// Expects a query that selects a constant such as 1. A selected column holding NULL would make an
// existing row look missing.
bool rowExists(ErpSessionState &state, const QString &sql, const QVariant &key)
{
    DefinerRights definer(state);
    return !queryValue(state.db, sql, {key}).isNull();
}

// The selection is stored only at the end, so a rejected call leaves the previous company in
// place. NULL skips both branches and is stored as it is.
void setEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    ErpSessionState &state = stateOf(context);
    QVariant code;
    if (!numberArgument(context, argv[0], code))
        return;
    try {
        if (!code.isNull() && code.toDouble() != 0) {
            const double value = code.toDouble();
            const QString shown = QString::number(value, 'g', 15);
            // The cheap tests come first and spare the query: 12.5, -1 and 10000 are refused here,
            // while 12 goes on to the lookup.
            if (value != std::floor(value) || value < 0 || value > 9999 ||
                !rowExists(state, QStringLiteral("SELECT 1 FROM ZELTA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ?"), code))
                return raise(context, QStringLiteral("ORA-20001: Empresa %1 não cadastrada.").arg(shown));
            // Asked only for a company known to exist, which keeps the two errors distinct: 20001
            // for an unknown code, 20002 for one this user may not use.
            if (!rowExists(state, QStringLiteral("SELECT 1 FROM ZELTA.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = ?"),
                           code))
                return raise(context, QStringLiteral("ORA-20002: Usuário %1 sem permissão para a empresa %2.")
                                          .arg(state.user, shown));
            // Normalizes a float to an integer, so passing 7.0 makes GET_EMPRESA return 7.
            code = qlonglong(value);
        } else if (!code.isNull()) {
            // Zero needs neither lookup and stays distinct from NULL when read back.
            code = qlonglong(0);
        }
    } catch (const platform::db::DbError &error) {
        return raise(context, error.message());
    }
    state.company = code;
    sqlite3_result_null(context);
}

void getEmpresa(sqlite3_context *context, int, sqlite3_value **)
{
    const QVariant &company = stateOf(context).company;
    if (company.isNull())
        sqlite3_result_null(context);
    else
        sqlite3_result_int64(context, company.toLongLong());
}

void setNlsParameters(sqlite3_context *context, int, sqlite3_value **)
{
    ErpSessionState &state = stateOf(context);
    if (state.session) {
        state.session->setState(QStringLiteral("NLS_LANGUAGE"), QStringLiteral("BRAZILIAN PORTUGUESE"));
        state.session->setState(QStringLiteral("NLS_TERRITORY"), QStringLiteral("BRAZIL"));
        state.session->setState(QStringLiteral("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY"));
        state.session->setState(QStringLiteral("NLS_NUMERIC_CHARACTERS"), QStringLiteral(".,"));
    }
    // A procedure has no result, but an SQL function must yield something, so it yields NULL.
    sqlite3_result_null(context);
}

void formataCodRastreabilidade(sqlite3_context *context, int, sqlite3_value **argv)
{
    QVariant company, sif;
    QDate date;
    if (!numberArgument(context, argv[0], company) || !numberArgument(context, argv[1], sif) ||
        !dateArgument(context, argv[2], date))
        return;
    try {
        // A positive SIF argument wins and costs no query. NULL, zero or a negative number falls
        // back to the company's own, so 123 stays 123 and 0 triggers the lookup.
        const qint64 plant = sif.toLongLong() > 0 ? sif.toLongLong() : companySif(stateOf(context), company);
        char code[kTraceabilityCodeCapacity];
        // A non-zero size is the length of a code written straight into the stack buffer, without
        // a QString. Zero hands the same inputs to the general formatter, whose empty result
        // becomes NULL.
        if (const int size = writeTraceabilityCode(plant, date, code))
            return sqlite3_result_text(context, code, size, SQLITE_TRANSIENT);
        resultText(context, formatTraceabilityCode(plant, date));
    } catch (const platform::db::DbError &error) {
        raise(context, error.message());
    }
}

void reformataCodRastreabilidade(sqlite3_context *context, int, sqlite3_value **argv)
{
    QVariant company;
    if (!numberArgument(context, argv[0], company))
        return;
    // Tested after the company, so an invalid company number raises an error even when the code is
    // NULL.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])));
    try {
        resultText(context, reformatTraceabilityCode(stored, companySif(stateOf(context), company)));
    } catch (const platform::db::DbError &error) {
        raise(context, error.message());
    }
}

// Links the name used in Oracle SQL to the function registered in SQLite. SQLite refuses calls
// with another argument count, and the routines index argv relying on that, so argumentCount must
// cover every argument they read.
struct RoutineEntry {
    const char *qualifiedName;
    const char *functionName;
    int argumentCount;
    Routine routine;
};

// Both the name map and the registration loop read this table, so one new entry here is enough for
// both.
constexpr RoutineEntry kRoutines[] = {
    {"ZELTA.PKG_ZELTA.SET_EMPRESA", "zelta_pkg_zelta_set_empresa", 1, setEmpresa},
    {"ZELTA.PKG_ZELTA.GET_EMPRESA", "zelta_pkg_zelta_get_empresa", 0, getEmpresa},
    {"ZELTA.SET_NLS_PARAMETERS", "zelta_set_nls_parameters", 0, setNlsParameters},
    {"ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE", "zelta_pcp_pkg_parametros_formata_cod_rastreabilidade",
     3, formataCodRastreabilidade},
    {"ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE",
     "zelta_pcp_pkg_parametros_reformata_cod_rastreabilidade", 2, reformataCodRastreabilidade},
};

// Drops one function's reference; the state itself is freed when the last reference goes.
void releaseState(void *data)
{
    delete static_cast<std::shared_ptr<ErpSessionState> *>(data);
}

}  // namespace

QHash<QString, QString> routineNames()
{
    QHash<QString, QString> names;
    for (const RoutineEntry &entry : kRoutines)
        names.insert(QLatin1String(entry.qualifiedName), QLatin1String(entry.functionName));
    return names;
}

void registerRoutines(const std::shared_ptr<ErpSessionState> &state)
{
    for (const RoutineEntry &entry : kRoutines) {
        // Every function gets its own heap pointer because SQLite releases each registration
        // separately; a shared one would be deleted more than once.
        auto *data = new std::shared_ptr<ErpSessionState>(state);
        // On failure SQLite calls releaseState itself.
        if (sqlite3_create_function_v2(state->db, entry.functionName, entry.argumentCount, SQLITE_UTF8, data,
                                       entry.routine, nullptr, nullptr, releaseState) != SQLITE_OK)
            throw platform::db::DbError(QStringLiteral("Falha ao registrar a rotina %1: %2")
                                            .arg(QLatin1String(entry.qualifiedName),
                                                 QString::fromUtf8(sqlite3_errmsg(state->db))));
    }
}

}  // namespace erp
