/*
 * Converts between SQLite's values and Oracle's types for the SQL functions. readValue classifies
 * an argument once, the to... functions convert the resulting OraValue or raise an OracleError,
 * and the result... functions hand the answer back to SQLite. Dates travel as text in a fixed
 * stored form, are recognised on reading and appear in the session's format when converted to
 * text. An OraValue only borrows the bytes of text and blobs, so it must not outlive the function
 * call it was read in.
 */
#include "platform/db/embedded/OracleValues.h"

#include "platform/db/DbTypes.h"

#include <cmath>

namespace platform::db::embedded {

bool isOracleNull(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    // The type is tested first because asking for the byte count of a number would make SQLite
    // convert it to text.
    return type == SQLITE_NULL || ((type == SQLITE_TEXT || type == SQLITE_BLOB) && sqlite3_value_bytes(value) == 0);
}

OraValue readValue(sqlite3_value *value)
{
    OraValue v;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        v.kind = OraValue::Int;
        v.i = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        v.kind = OraValue::Real;
        v.d = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT: {
        // The text is fetched before its length, so that the byte count refers to the UTF-8 form.
        v.bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
        v.length = sqlite3_value_bytes(value);
        if (v.length == 0) break;  // Oracle: the empty string is NULL
        // The cheap length test spares most text the parse. Text of that length that does not
        // parse as a stored date stays Text.
        if (v.length == kStoredDateLength) {
            if (auto date = parseStoredDate(v.bytes, v.length)) {
                v.kind = OraValue::Date;
                v.date = *date;
                break;
            }
        }
        v.kind = OraValue::Text;
        break;
    }
    case SQLITE_BLOB:
        v.bytes = static_cast<const char *>(sqlite3_value_blob(value));
        v.length = sqlite3_value_bytes(value);
        v.kind = v.length == 0 ? OraValue::Null : OraValue::Blob;
        break;
    default: break;
    }
    return v;
}

void raise(const char *oracleMessage) { throw OracleError(QString::fromUtf8(oracleMessage)); }

OraNumber toNumber(const OraValue &v)
{
    // NULL gives 0 and no error, so a caller that has to tell them apart must test isNull first.
    switch (v.kind) {
    case OraValue::Int: return {true, v.i, 0};
    case OraValue::Real: return {false, 0, v.d};
    case OraValue::Text: {
        const auto parsed = parseOracleNumber(QString::fromUtf8(v.bytes, v.length));
        if (!parsed) raise("ORA-01722: número inválido");
        const double d = *parsed;
        // Whole values become integers only below 9e15, which is under 2^53, where doubles still
        // hold every integer exactly. Thus '12' is the integer 12, and '12.5' stays a double.
        if (d == std::trunc(d) && std::fabs(d) < 9e15) return {true, qint64(d), 0};
        return {false, 0, d};
    }
    case OraValue::Date: raise("ORA-00932: tipos de dados inconsistentes: esperava NUMBER obteve DATE");
    case OraValue::Blob: raise("ORA-00932: tipos de dados inconsistentes: esperava NUMBER obteve BLOB");
    case OraValue::Null: break;
    }
    return {};
}

qint64 toWholeNumber(const OraValue &v)
{
    const OraNumber n = toNumber(v);
    if (n.isInt) return n.i;
    // Truncation moves toward zero, so -2.7 gives -2. The limits that follow sit just inside the
    // range of qint64, because casting a double beyond it is undefined.
    const double t = std::trunc(n.d);
    if (t > 9e18) return qint64(9e18);
    if (t < -9e18) return qint64(-9e18);
    return qint64(t);
}

const DateFormat &sessionDateFormat(const NlsSettings &nls)
{
    // The cache is kept per thread, so it needs no lock. The returned reference changes meaning
    // when the same thread next asks for another format.
    thread_local QString cachedModel;
    thread_local DateFormat cached = DateFormat::compile(QStringLiteral("DD/MM/YYYY"));
    if (nls.dateFormat != cachedModel) {
        // Compiled before the text is remembered: if compiling throws, the old pair stays intact
        // and the next call tries again.
        cached = DateFormat::compile(nls.dateFormat);
        cachedModel = nls.dateFormat;
    }
    return cached;
}

QString toText(const OraValue &v, const NlsSettings &nls)
{
    switch (v.kind) {
    case OraValue::Int: return oracleNumberText(v.i);
    case OraValue::Real: return oracleNumberText(v.d);
    case OraValue::Text: return QString::fromUtf8(v.bytes, v.length);
    case OraValue::Date: return sessionDateFormat(nls).format(v.date);
    // A blob reads as two uppercase hexadecimal digits per byte: 0A FF gives "0AFF".
    case OraValue::Blob: return QString::fromLatin1(QByteArray(v.bytes, v.length).toHex().toUpper());
    case OraValue::Null: break;
    }
    return {};
}

QByteArray toUtf8(const OraValue &v, const NlsSettings &nls)
{
    // Text is already UTF-8, so its bytes are copied directly, without a detour through UTF-16.
    if (v.kind == OraValue::Text) return QByteArray(v.bytes, v.length);
    return toText(v, nls).toUtf8();
}

OraDate toDate(const OraValue &v)
{
    if (v.kind != OraValue::Date) raise("ORA-00932: tipos de dados inconsistentes: esperava DATE");
    return v.date;
}

void resultUtf8(sqlite3_context *context, const QByteArray &text)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because callers pass
    // temporaries.
    if (text.isEmpty()) sqlite3_result_null(context);
    else sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *context, const QString &text) { resultUtf8(context, text.toUtf8()); }

void resultNumber(sqlite3_context *context, const OraNumber &number)
{
    if (number.isInt) sqlite3_result_int64(context, number.i);
    else resultDouble(context, number.d);
}

void resultDouble(sqlite3_context *context, double value)
{
    // The error is set on the context and not thrown, so control returns to the caller, which must
    // not set another result afterwards.
    if (!std::isfinite(value)) {
        sqlite3_result_error(context, "ORA-01426: estouro numérico", -1);
        return;
    }
    sqlite3_result_double(context, value);
}

void resultDate(sqlite3_context *context, const OraDate &date)
{
    if (!date.isValid() || date.date.year() < 1 || date.date.year() > 9999) {
        sqlite3_result_error(context, "ORA-01841: o ano (completo) deve estar entre -4713 e +9999 e não ser 0", -1);
        return;
    }
    resultUtf8(context, storedDateText(date));
}

void resultValue(sqlite3_context *context, sqlite3_value *value)
{
    // Other values are passed on with their SQLite type, so a date stays in its stored form and is
    // not rewritten in the session's format.
    if (sqlite3_value_type(value) == SQLITE_TEXT && sqlite3_value_bytes(value) == 0) sqlite3_result_null(context);
    else sqlite3_result_value(context, value);
}

void registerFunctions(sqlite3 *db, const NlsSettings *nls, const FunctionSpec *specs, int count)
{
    for (int k = 0; k < count; ++k) {
        const FunctionSpec &s = specs[k];
        // The deterministic flag lets SQLite reuse the result of a call whose arguments are
        // constant within a statement.
        const int flags = SQLITE_UTF8 | (s.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The settings travel as user data, which nlsOf reads back as const. No destructor is
        // given, so they remain the caller's to free.
        const int rc = sqlite3_create_function_v2(db, s.name, s.argc, flags, const_cast<NlsSettings *>(nls),
                                                  s.function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Não foi possível registrar a função %1 no banco embutido: %2")
                              .arg(QLatin1String(s.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

}  // namespace platform::db::embedded
