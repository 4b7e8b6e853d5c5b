// The operators whose Oracle meaning SQLite does not have, as functions the rewriter puts in their
// place: || (NULL operands are skipped), + and - (with date arithmetic in days), the right-hand side
// of / (zero raises ORA-01476; the division is decimal, never SQLite's integer division), and the
// check of what is compared with a number (text that holds no number raises ORA-01722).
#include "platform/db/embedded/OracleValues.h"

#include <cmath>

namespace platform::db::embedded {

namespace {

void concat(sqlite3_context *c, int argc, sqlite3_value **v)
{
    const NlsSettings &nls = nlsOf(c);
    QByteArray text;
    for (int k = 0; k < argc; ++k) {
        const OraValue x = readValue(v[k]);
        if (x.isNull()) continue;
        if (x.kind == OraValue::Text) text.append(x.bytes, x.length);
        else text.append(toUtf8(x, nls));
    }
    resultUtf8(c, text);
}

// An operand of + or -: a number, a date, or text that holds either.
struct Operand {
    bool isDate = false;
    OraDate date;
    OraNumber number;
};

Operand operand(const OraValue &x)
{
    Operand o;
    if (x.kind == OraValue::Date) {
        o.isDate = true;
        o.date = x.date;
    } else {
        o.number = toNumber(x);
    }
    return o;
}

void resultSum(sqlite3_context *c, const OraNumber &a, const OraNumber &b, bool subtract)
{
    if (a.isInt && b.isInt) {
        qint64 r;
        const bool overflow = subtract ? __builtin_sub_overflow(a.i, b.i, &r) : __builtin_add_overflow(a.i, b.i, &r);
        if (!overflow) return sqlite3_result_int64(c, r);
    }
    resultDouble(c, subtract ? a.value() - b.value() : a.value() + b.value());
}

void add(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]), y = readValue(v[1]);
    if (x.isNull() || y.isNull()) return sqlite3_result_null(c);
    const Operand a = operand(x), b = operand(y);
    if (a.isDate && b.isDate) raise("ORA-00975: data + data não permitido");
    if (a.isDate) return resultDate(c, OraDate::fromDayNumber(a.date.dayNumber() + b.number.value()));
    if (b.isDate) return resultDate(c, OraDate::fromDayNumber(b.date.dayNumber() + a.number.value()));
    resultSum(c, a.number, b.number, false);
}

void subtract(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]), y = readValue(v[1]);
    if (x.isNull() || y.isNull()) return sqlite3_result_null(c);
    const Operand a = operand(x), b = operand(y);
    if (a.isDate && b.isDate) {
        const qint64 days = a.date.date.toJulianDay() - b.date.date.toJulianDay();
        return resultDouble(c, double(days) + (a.date.seconds - b.date.seconds) / 86400.0);
    }
    if (a.isDate) return resultDate(c, OraDate::fromDayNumber(a.date.dayNumber() - b.number.value()));
    if (b.isDate) raise("ORA-00932: tipos de dados inconsistentes: esperava NUMBER obteve DATE");
    resultSum(c, a.number, b.number, true);
}

void divisor(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    if (x.isNull()) return sqlite3_result_null(c);
    const double d = toNumber(x).value();
    if (d == 0) raise("ORA-01476: o divisor é igual a zero");
    sqlite3_result_double(c, d);
}

// The operand that a comparison sets against a number: text must hold a number (ORA-01722), a date
// cannot be compared with one (ORA-00932). True otherwise, so the comparison decides.
void numberCheck(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    if (!x.isNull()) toNumber(x);
    sqlite3_result_int(c, 1);
}

const FunctionSpec kOperatorFunctions[] = {
    {"ORACLE_CONCAT", -1, guarded<concat>}, {"CONCAT", 2, guarded<concat>},
    {"ORACLE_ADD", 2, guarded<add>},        {"ORACLE_SUB", 2, guarded<subtract>},
    {"ORACLE_DIVISOR", 1, guarded<divisor>}, {"ORACLE_NUMBER_CHECK", 1, guarded<numberCheck>},
};

}  // namespace

void registerOperatorFunctions(sqlite3 *db, const NlsSettings *nls)
{
    registerFunctions(db, nls, kOperatorFunctions, int(std::size(kOperatorFunctions)));
}

}  // namespace platform::db::embedded
