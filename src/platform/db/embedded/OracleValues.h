#pragma once
// How the embedded engine's SQL functions read their arguments and give their results with Oracle's
// typing: empty text is NULL, text in the stored date form is a DATE, numbers convert to text the way
// Oracle writes them. Internal to the embedded engine's function files.
#include "platform/db/embedded/OracleFormats.h"

#include <sqlite3.h>

namespace platform::db::embedded {

struct OraValue {
    enum Kind { Null, Int, Real, Text, Date, Blob };
    Kind kind = Null;
    qint64 i = 0;
    double d = 0;
    const char *bytes = nullptr;  // Text and Blob
    int length = 0;
    OraDate date;

    bool isNull() const { return kind == Null; }
    bool isNumber() const { return kind == Int || kind == Real; }
};

OraValue readValue(sqlite3_value *value);
// Whether readValue would give NULL (SQL NULL, the empty string or an empty blob), without reading it.
bool isOracleNull(sqlite3_value *value);

// A number as Oracle converts it: from a number or from text that holds one (ORA-01722 otherwise).
struct OraNumber {
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
    double value() const { return isInt ? double(i) : d; }
};
OraNumber toNumber(const OraValue &value);
qint64 toWholeNumber(const OraValue &value);  // truncated toward zero, as Oracle takes lengths and positions

// A value as text, the way Oracle converts implicitly (numbers unformatted, dates by the session format).
QString toText(const OraValue &value, const NlsSettings &nls);
QByteArray toUtf8(const OraValue &value, const NlsSettings &nls);
// The session's default date format, compiled once per format text.
const DateFormat &sessionDateFormat(const NlsSettings &nls);

OraDate toDate(const OraValue &value);  // a DATE argument, ORA-00932 for anything else

inline const NlsSettings &nlsOf(sqlite3_context *context)
{
    return *static_cast<const NlsSettings *>(sqlite3_user_data(context));
}

void resultText(sqlite3_context *context, const QString &text);  // empty text gives NULL
void resultUtf8(sqlite3_context *context, const QByteArray &text);
void resultNumber(sqlite3_context *context, const OraNumber &number);
void resultDouble(sqlite3_context *context, double value);
void resultDate(sqlite3_context *context, const OraDate &date);
void resultValue(sqlite3_context *context, sqlite3_value *value);  // a copy; empty text gives NULL

[[noreturn]] void raise(const char *oracleMessage);

// Runs a function body and turns an OracleError into the SQL error of the statement.
template <void (*Body)(sqlite3_context *, int, sqlite3_value **)>
void guarded(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    try {
        Body(context, argc, argv);
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

struct FunctionSpec {
    const char *name;
    int argc;  // -1 for any count
    void (*function)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic = true;
};
void registerFunctions(sqlite3 *db, const NlsSettings *nls, const FunctionSpec *specs, int count);

void registerTextFunctions(sqlite3 *db, const NlsSettings *nls);
void registerNumberDateFunctions(sqlite3 *db, const NlsSettings *nls);
void registerOperatorFunctions(sqlite3 *db, const NlsSettings *nls);

}  // namespace platform::db::embedded
