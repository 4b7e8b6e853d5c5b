// Oracle's number and date built-ins: MOD, CEIL, FLOOR, SIGN, TRUNC and ROUND (numbers and dates),
// TO_CHAR, TO_DATE, TO_NUMBER, ADD_MONTHS, LAST_DAY, MONTHS_BETWEEN. Rounding is decimal, half away
// from zero.
#include "platform/db/embedded/OracleValues.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::db::embedded {

namespace {

// Compiled format models by their text; statements use a handful of literal models.
template <typename Format>
const Format &compiled(const QString &model)
{
    // One cache per thread and per format type, so no lock is needed. The returned reference
    // points into the hash, so finish with it before the next call for the same type, which may
    // clear or rehash it.
    thread_local QHash<QString, Format> cache;
    auto it = cache.constFind(model);
    if (it != cache.constEnd()) return *it;
    // Drops the whole cache once it holds 65 models and a new one arrives, which bounds memory
    // when models are built from data.
    if (cache.size() > 64) cache.clear();
    // The model compiles before the insertion, so one that throws leaves no entry behind.
    return *cache.insert(model, Format::compile(model));
}

// Takes a double that is already whole and returns it as an integer where it fits. The limit
// 9.2e18 lies just under 2^63, so the cast cannot overflow; larger values and NaN stay doubles.
OraNumber wholeResult(double value)
{
    if (std::fabs(value) < 9.2e18) return {true, qint64(value), 0};
    return {false, 0, value};
}

void modFn(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue a = readValue(v[0]), b = readValue(v[1]);
    if (a.isNull() || b.isNull()) return sqlite3_result_null(c);
    const OraNumber x = toNumber(a), y = toNumber(b);
    if (x.isInt && y.isInt) {
        if (y.i == 0) return sqlite3_result_int64(c, x.i);  // Oracle: MOD(n, 0) = n
        // The smallest 64-bit integer % -1 overflows in C++, and the remainder by -1 is 0 for
        // every integer anyway.
        if (y.i == -1) return sqlite3_result_int64(c, 0);
        return sqlite3_result_int64(c, x.i % y.i);  // sign of the dividend, as in Oracle
    }
    // Same rule for decimals: MOD(7.5, 0) gives 7.5, where fmod would give NaN.
    if (y.value() == 0) return resultNumber(c, x);
    resultDouble(c, std::fmod(x.value(), y.value()));
}

// Shared body of CEIL and FLOOR. Integers return untouched, since a trip through double would lose
// digits above 2^53; a decimal goes through f and comes back as an integer if it fits, so
// CEIL(-1.5) gives -1.
void rounding(sqlite3_context *c, int, sqlite3_value **v, double (*f)(double))
{
    const OraValue a = readValue(v[0]);
    if (a.isNull()) return sqlite3_result_null(c);
    const OraNumber x = toNumber(a);
    if (x.isInt) return sqlite3_result_int64(c, x.i);
    resultNumber(c, wholeResult(f(x.d)));
}

void ceilFn(sqlite3_context *c, int argc, sqlite3_value **v) { rounding(c, argc, v, std::ceil); }
void floorFn(sqlite3_context *c, int argc, sqlite3_value **v) { rounding(c, argc, v, std::floor); }

void signFn(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue a = readValue(v[0]);
    if (a.isNull()) return sqlite3_result_null(c);
    const double x = toNumber(a).value();
    sqlite3_result_int64(c, x > 0 ? 1 : (x < 0 ? -1 : 0));
}

// First day of the week (Sunday, as the Brazilian territory counts) on or before `d`.
QDate weekStart(const QDate &d, int firstDayOfWeek /* 1 Monday .. 7 Sunday */)
{
    // Adding 7 keeps the dividend from going negative. With Sunday (7) as first day, a Wednesday
    // (3) gives 3 % 7, three days back, and a Sunday gives 0 and stays.
    return d.addDays(-((d.dayOfWeek() - firstDayOfWeek + 7) % 7));
}

// Goes back to the start of the unit the model names, in any letter case. Only the hour and minute
// models keep part of the time; the others return midnight. An unknown model ends in raise, which
// must not return because no value follows it.
OraDate truncDate(const OraDate &d, const QString &model)
{
    const QString m = model.toUpper();
    const QDate &day = d.date;
    if (m == QLatin1String("DD") || m == QLatin1String("DDD") || m == QLatin1String("J")) return {day, 0};
    if (m == QLatin1String("MM") || m == QLatin1String("MON") || m == QLatin1String("MONTH") || m == QLatin1String("RM"))
        return {QDate(day.year(), day.month(), 1), 0};
    if (m == QLatin1String("YYYY") || m == QLatin1String("SYYYY") || m == QLatin1String("YEAR") ||
        m == QLatin1String("SYEAR") || m == QLatin1String("YYY") || m == QLatin1String("YY") || m == QLatin1String("Y"))
        return {QDate(day.year(), 1, 1), 0};
    // Integer division finds the quarter's first month: August gives 7 / 3 * 3 + 1 = 7, so 1 July.
    if (m == QLatin1String("Q")) return {QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1), 0};
    if (m == QLatin1String("HH") || m == QLatin1String("HH12") || m == QLatin1String("HH24"))
        return {day, d.seconds / 3600 * 3600};
    if (m == QLatin1String("MI")) return {day, d.seconds / 60 * 60};
    if (m == QLatin1String("IW")) return {weekStart(day, 1), 0};
    if (m == QLatin1String("DAY") || m == QLatin1String("DY") || m == QLatin1String("D")) return {weekStart(day, 7), 0};
    // Weeks start on the weekday of 1 January. In 2024 that is a Monday, so Wednesday 10 January
    // goes back to the 8th.
    if (m == QLatin1String("WW")) return {weekStart(day, QDate(day.year(), 1, 1).dayOfWeek()), 0};
    // Same idea within the month: weeks start on days 1, 8, 15, 22 and 29.
    if (m == QLatin1String("W")) return {weekStart(day, QDate(day.year(), day.month(), 1).dayOfWeek()), 0};
    // Centuries start in years ending in 01, hence the - 1: 2000 gives 1901, while 2001 gives
    // 2001.
    if (m == QLatin1String("CC") || m == QLatin1String("SCC")) return {QDate((day.year() - 1) / 100 * 100 + 1, 1, 1), 0};
    raise("ORA-01821: formato de data não reconhecido");
}

// Goes to the nearer start of a unit by fixed halfway points: noon, day 16, 1 July, half an hour,
// half a minute. The halfway point itself rounds up.
OraDate roundDate(const OraDate &d, const QString &model)
{
    const QString m = model.toUpper();
    const QDate &day = d.date;
    if (m == QLatin1String("DD") || m == QLatin1String("DDD") || m == QLatin1String("J"))
        return {d.seconds >= 12 * 3600 ? day.addDays(1) : day, 0};
    if (m == QLatin1String("MM") || m == QLatin1String("MON") || m == QLatin1String("MONTH") || m == QLatin1String("RM")) {
        const QDate first(day.year(), day.month(), 1);
        // The cut is day 16 whatever the month's length: 15 February goes to the 1st, 16 February
        // to 1 March. addMonths carries December into the next year.
        return {day.day() >= 16 ? first.addMonths(1) : first, 0};
    }
    if (m == QLatin1String("YYYY") || m == QLatin1String("SYYYY") || m == QLatin1String("YEAR") ||
        m == QLatin1String("SYEAR") || m == QLatin1String("YYY") || m == QLatin1String("YY") || m == QLatin1String("Y"))
        return {QDate(day.month() >= 7 ? day.year() + 1 : day.year(), 1, 1), 0};
    if (m == QLatin1String("Q")) {
        // Up from the sixteenth day of the quarter's second month.
        const QDate quarter(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
        // In the first quarter this is 2, so 15 February gives 1 January and 16 February gives 1
        // April.
        const int second = quarter.month() + 1;
        const bool up = day.month() > second || (day.month() == second && day.day() >= 16);
        return {up ? quarter.addMonths(3) : quarter, 0};
    }
    // Rounding 23:30 up gives 86400 seconds, outside the 0..86399 that OraDate allows. The trip
    // through the day number turns that into midnight of the next day.
    if (m == QLatin1String("HH") || m == QLatin1String("HH12") || m == QLatin1String("HH24"))
        return OraDate::fromDayNumber(OraDate{day, (d.seconds + 1800) / 3600 * 3600}.dayNumber());
    // 23:59:30 carries into the next day the same way.
    if (m == QLatin1String("MI")) return OraDate::fromDayNumber(OraDate{day, (d.seconds + 30) / 60 * 60}.dayNumber());
    raise("ORA-01821: formato de data não reconhecido");
}

// The kind of the first value chooses between date and number handling; the second argument is
// then a format model or a count of decimals. Without it, dates go to the day and numbers to a
// whole number.
void truncOrRound(sqlite3_context *c, int argc, sqlite3_value **v, bool truncate)
{
    const OraValue a = readValue(v[0]);
    const OraValue b = argc > 1 ? readValue(v[1]) : OraValue();
    // Testing argc keeps an omitted second argument, which takes the default, apart from an
    // explicit NULL, which makes the result NULL.
    if (a.isNull() || (argc > 1 && b.isNull())) return sqlite3_result_null(c);
    if (a.kind == OraValue::Date) {
        const QString model = argc > 1 ? toText(b, nlsOf(c)) : QStringLiteral("DD");
        return resultDate(c, truncate ? truncDate(a.date, model) : roundDate(a.date, model));
    }
    const OraNumber x = toNumber(a);
    const qint64 places = argc > 1 ? toWholeNumber(b) : 0;
    // An integer has no decimals to drop, so it skips the conversion to double and keeps all its
    // digits.
    if (x.isInt && places >= 0) return sqlite3_result_int64(c, x.i);
    // Clamping makes the cast to int valid; 400 places either way already exceed the decimal
    // exponents a double can have.
    const double r = decimalRound(x.value(), int(std::clamp<qint64>(places, -400, 400)), truncate);
    // Reached only with negative places: ROUND(1250, -2) gives 1300, again as an integer.
    if (x.isInt) return resultNumber(c, wholeResult(r));
    resultDouble(c, r);
}

void truncFn(sqlite3_context *c, int argc, sqlite3_value **v) { truncOrRound(c, argc, v, true); }
void roundFn(sqlite3_context *c, int argc, sqlite3_value **v) { truncOrRound(c, argc, v, false); }

void toChar(sqlite3_context *c, int argc, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    const OraValue f = argc > 1 ? readValue(v[1]) : OraValue();
    if (x.isNull() || (argc > 1 && f.isNull())) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    if (argc == 1) return resultUtf8(c, toUtf8(x, nls));
    const QString model = toText(f, nls);
    // The value's kind, not the model's text, decides which format class compiles the model. What
    // is neither a date nor a blob must convert to a number.
    if (x.kind == OraValue::Date) return resultText(c, compiled<DateFormat>(model).format(x.date));
    if (x.kind == OraValue::Blob) raise("ORA-00932: tipos de dados inconsistentes");
    resultText(c, compiled<NumberFormat>(model).format(toNumber(x).value(), nls));
}

void toDateFn(sqlite3_context *c, int argc, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    const OraValue f = argc > 1 ? readValue(v[1]) : OraValue();
    if (x.isNull() || (argc > 1 && f.isNull())) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    // A value that is already a date passes through unchanged, and any format given is not looked
    // at.
    if (x.kind == OraValue::Date) return resultDate(c, x.date);
    if (x.kind == OraValue::Blob) raise("ORA-00932: tipos de dados inconsistentes");
    const QString text = toText(x, nls);
    // A number was turned into text above, so TO_DATE(20240115, 'YYYYMMDD') parses "20240115".
    // Without a model the session's date format applies.
    const DateFormat &format = argc > 1 ? compiled<DateFormat>(toText(f, nls)) : sessionDateFormat(nls);
    resultDate(c, format.parse(text));
}

void toNumberFn(sqlite3_context *c, int argc, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    const OraValue f = argc > 1 ? readValue(v[1]) : OraValue();
    if (x.isNull() || (argc > 1 && f.isNull())) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    // Numbers pass through too, whatever the format argument says.
    if (x.isNumber()) return resultNumber(c, toNumber(x));
    if (x.kind != OraValue::Text) raise("ORA-01722: número inválido");
    const QString text = QString::fromUtf8(x.bytes, x.length);
    double value;
    if (argc > 1) {
        value = compiled<NumberFormat>(toText(f, nls)).parse(text, nls);
    } else {
        const auto parsed = parseOracleNumber(text, nls.decimal);
        if (!parsed) raise("ORA-01722: número inválido");
        value = *parsed;
    }
    // Below 9e15, just under 2^53, a double holds every whole number exactly, so "12.00" can come
    // back as the integer 12.
    if (value == std::trunc(value) && std::fabs(value) < 9e15) return sqlite3_result_int64(c, qint64(value));
    resultDouble(c, value);
}

void addMonths(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue a = readValue(v[0]), n = readValue(v[1]);
    if (a.isNull() || n.isNull()) return sqlite3_result_null(c);
    const OraDate d = toDate(a);
    const qint64 months = toWholeNumber(n);
    // Refuses shifts beyond 10000 years before any date arithmetic, which also keeps the cast to
    // int in range.
    if (std::llabs(months) > 12 * 10000) raise("ORA-01841: o ano (completo) deve estar entre -4713 e +9999 e não ser 0");
    // Shifting from day 1 reaches the target month without the day being adjusted; the day is
    // chosen separately below.
    const QDate first = QDate(d.date.year(), d.date.month(), 1).addMonths(int(months));
    // The last day of a month maps to the last day of the target month.
    const bool lastDay = d.date.day() == d.date.daysInMonth();
    // 29 February 2024 plus one month gives 31 March, because it is a month end. 30 January 2024
    // is not, so plus one month it is cut to 29 February.
    const int day = lastDay ? first.daysInMonth() : qMin(d.date.day(), first.daysInMonth());
    resultDate(c, {QDate(first.year(), first.month(), day), d.seconds});
}

// Whole months when both days are the same day of the month or both month ends; otherwise the rest
// counts in 31-day months, times of day included.
void monthsBetween(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue a = readValue(v[0]), b = readValue(v[1]);
    if (a.isNull() || b.isNull()) return sqlite3_result_null(c);
    const OraDate d1 = toDate(a), d2 = toDate(b);
    const qint64 months = qint64(d1.date.year() - d2.date.year()) * 12 + (d1.date.month() - d2.date.month());
    const bool monthEnds = d1.date.day() == d1.date.daysInMonth() && d2.date.day() == d2.date.daysInMonth();
    // Times of day are ignored here, so the result is an exact integer, negative when the first
    // date lies in an earlier month.
    if (d1.date.day() == d2.date.day() || monthEnds) return sqlite3_result_int64(c, months);
    // The day difference may be negative and then reduces the months: 1 March against 15 February
    // gives 1 - 14/31, about 0.55.
    const double seconds = double(d1.date.day() - d2.date.day()) * 86400 + double(d1.seconds - d2.seconds);
    resultDouble(c, double(months) + seconds / (31.0 * 86400));
}

void lastDay(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue a = readValue(v[0]);
    if (a.isNull()) return sqlite3_result_null(c);
    const OraDate d = toDate(a);
    // Only the day moves; the time of day is kept.
    resultDate(c, {QDate(d.date.year(), d.date.month(), d.date.daysInMonth()), d.seconds});
}

// Functions with an optional argument have one row per argument count, both pointing at the same
// code, which tests argc before it reads v[1].
const FunctionSpec kNumberDateFunctions[] = {
    {"MOD", 2, guarded<modFn>},          {"CEIL", 1, guarded<ceilFn>},         {"FLOOR", 1, guarded<floorFn>},
    {"SIGN", 1, guarded<signFn>},        {"TRUNC", 1, guarded<truncFn>},       {"TRUNC", 2, guarded<truncFn>},
    {"ROUND", 1, guarded<roundFn>},      {"ROUND", 2, guarded<roundFn>},       {"TO_CHAR", 1, guarded<toChar>},
    {"TO_CHAR", 2, guarded<toChar>},     {"TO_DATE", 1, guarded<toDateFn>},    {"TO_DATE", 2, guarded<toDateFn>},
    {"TO_NUMBER", 1, guarded<toNumberFn>}, {"TO_NUMBER", 2, guarded<toNumberFn>},
    {"ADD_MONTHS", 2, guarded<addMonths>}, {"LAST_DAY", 1, guarded<lastDay>},
    {"MONTHS_BETWEEN", 2, guarded<monthsBetween>},
};

}  // namespace

void registerNumberDateFunctions(sqlite3 *db, const NlsSettings *nls)
{
    registerFunctions(db, nls, kNumberDateFunctions, int(std::size(kNumberDateFunctions)));
}

}  // namespace platform::db::embedded
