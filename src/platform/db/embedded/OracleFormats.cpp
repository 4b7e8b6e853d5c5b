/*
 * Turns dates and numbers into text and back by Oracle's rules, both in the engine's stored date
 * form and under a format model. A model string is first compiled into a list of elements (dates)
 * or digit slots (numbers); format and parse then walk that compiled form without changing it.
 * OraDate, a calendar date plus the seconds since midnight, links the stored text, the day-number
 * arithmetic and the date models. Models and text that do not fit them raise OracleError through
 * fail, whereas the readers of stored dates and plain numbers return nullopt and leave the
 * reaction to their caller.
 */
#include "platform/db/embedded/OracleFormats.h"

#include "platform/db/WallClock.h"

#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform::db::embedded {

// ---------------------------------------------------------------------------------------------
// Dates

OraDate OraDate::fromDateTime(const QDateTime &dateTime)
{
    // The integer division drops the fraction of a second: 10:00:00.999 becomes 36000.
    return {dateTime.date(), dateTime.time().msecsSinceStartOfDay() / 1000};
}

QDateTime OraDate::toDateTime() const
{
    // At most 86399 * 1000 = 86399000 milliseconds for a time within one day, which fits an int.
    return wallClock(date, QTime::fromMSecsSinceStartOfDay(seconds * 1000));
}

// Whole days are Julian day numbers and the time is a fraction counted from midnight, so noon adds
// 0.5 and the difference of two values is in days.
double OraDate::dayNumber() const { return double(date.toJulianDay()) + seconds / 86400.0; }

OraDate OraDate::fromDayNumber(double days)
{
    // Rounds to the nearest second, because a fraction such as 1/86400 has no exact binary form
    // and truncating could lose a second on the way back from dayNumber.
    const qint64 total = std::llround(days * 86400.0);
    qint64 day = total / 86400;
    qint64 rest = total % 86400;
    // C++ division rounds towards zero, so a negative total leaves a negative remainder. A total
    // of -1 gives day 0 and rest -1, which becomes day -1 and second 86399.
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    return {QDate::fromJulianDay(day), int(rest)};
}

QByteArray storedDateText(const OraDate &d)
{
    // getDate sets all three to 0 when the date is invalid.
    int year = 0, month = 0, day = 0;
    d.date.getDate(&year, &month, &day);
    const int s = d.seconds;
    // The fixed-width writer below has room for four year digits and no sign, so other years go
    // through snprintf.
    if (year < 0 || year > 9999) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, s / 3600, (s / 60) % 60,
                      s % 60);
        return QByteArray(buf);
    }
    // By hand: every date a query returns passes here.
    QByteArray text(kStoredDateLength, Qt::Uninitialized);
    char *out = text.data();
    // Fills the field from its last digit to its first, so leading zeros come by themselves:
    // put(7, 2) writes '7' and then '0' before it. Digits beyond the width would be dropped, which
    // is why the year's range is tested first.
    const auto put = [&out](int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10) out[k] = char('0' + value % 10);
        out += width;
    };
    put(year, 4);
    *out++ = '-';
    put(month, 2);
    *out++ = '-';
    put(day, 2);
    *out++ = ' ';
    put(s / 3600, 2);
    *out++ = ':';
    put((s / 60) % 60, 2);
    *out++ = ':';
    put(s % 60, 2);
    return text;
}

namespace {
// Reads exactly count ASCII digits. There is no bounds check, so the caller must have established
// the length; *value is left untouched on failure.
bool digitsAt(const char *t, int from, int count, int *value)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
    }
    *value = v;
    return true;
}
}  // namespace

std::optional<OraDate> parseStoredDate(const char *t, int length, bool allowDateOnly)
{
    // The length comes first because all the fixed positions read below rely on it.
    if (length != kStoredDateLength && !(allowDateOnly && length == 10)) return std::nullopt;
    int y, m, d;
    if (!digitsAt(t, 0, 4, &y) || t[4] != '-' || !digitsAt(t, 5, 2, &m) || t[7] != '-' || !digitsAt(t, 8, 2, &d))
        return std::nullopt;
    const QDate date(y, m, d);
    // QDate refuses days that do not exist, such as 2023-02-30, and the year 0.
    if (!date.isValid()) return std::nullopt;
    // Length 10 gets this far only when allowDateOnly is set; the time is then midnight.
    if (length == 10) return OraDate{date, 0};
    int hh, mi, ss;
    // Accepts the ISO 'T' between date and time as well as the blank that storedDateText writes.
    if ((t[10] != ' ' && t[10] != 'T') || !digitsAt(t, 11, 2, &hh) || t[13] != ':' || !digitsAt(t, 14, 2, &mi) ||
        t[16] != ':' || !digitsAt(t, 17, 2, &ss) || hh > 23 || mi > 59 || ss > 59)
        return std::nullopt;
    return OraDate{date, hh * 3600 + mi * 60 + ss};
}

// ---------------------------------------------------------------------------------------------
// Numbers

double decimalRound(double value, int places, bool truncate)
{
    // Zero has no leading digit to count from, and infinities and NaN have no digits at all, so
    // they go back as they came.
    if (!std::isfinite(value) || value == 0.0) return value;
    char buf[64];
    // Rounding works on decimal digits, not on the binary value. The double for 2.675 lies
    // slightly below it, but its 15 digits read 267500000000000, so rounding to 2 places sees the
    // 5 and gives 2.68.
    std::snprintf(buf, sizeof buf, "%.14e", value);  // d.dddddddddddddde±XX: 15 significant digits
    const bool negative = buf[0] == '-';
    const char *p = buf + (negative ? 1 : 0);
    std::string digits;
    digits.push_back(*p++);
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') digits.push_back(*p++);
    }
    // p stands on the 'e' here; atoi reads the signed exponent after it.
    int exponent = std::atoi(p + 1);  // weight of digits[0] is 10^exponent
    // Negative places round to the left of the point: 1234.5 with places -2 has exponent 3 and
    // keeps 3 - 2 + 1 = 2 digits, giving 1200.
    const long keep = long(exponent) + places + 1;  // digits kept
    // Nothing would be cut off, so the value is returned without a trip through text.
    if (keep >= long(digits.size())) return value;
    // Even the first digit lies more than one position below the last place kept, as with 0.004 at
    // 1 place (keep = -1). With keep = 0 the result can still round up: 0.06 at 1 place gives 0.1.
    if (keep < 0) return 0.0;
    const bool roundUp = !truncate && digits[size_t(keep)] >= '5';
    std::string kept = digits.substr(0, size_t(keep));
    if (roundUp) {
        // Carries through trailing nines. 9.96 at 1 place keeps "99", which turns to "00".
        long i = keep - 1;
        while (i >= 0 && kept[size_t(i)] == '9') kept[size_t(i--)] = '0';
        if (i >= 0) {
            ++kept[size_t(i)];
        } else {
            // The carry ran out of the front, so a new leading 1 raises the exponent: "00" becomes
            // "100" with exponent 1, that is 10.
            kept.insert(kept.begin(), '1');
            ++exponent;
        }
    }
    // Returning plain 0.0 also drops the sign, so a tiny negative value does not come out as minus
    // zero.
    if (kept.empty() || kept.find_first_not_of('0') == std::string::npos) return 0.0;
    // The point is put before the first digit instead of after it, hence exponent + 1: "268" with
    // exponent 0 is written 0.268e1.
    const std::string text = std::string(negative ? "-" : "") + "0." + kept + "e" + std::to_string(exponent + 1);
    return std::strtod(text.c_str(), nullptr);
}

QString oracleNumberText(qint64 value) { return QString::number(value); }

QString oracleNumberText(double value)
{
    if (!std::isfinite(value)) return QString::number(value);
    // Minus zero compares equal to 0.0, so it is also written without a sign.
    if (value == 0.0) return QStringLiteral("0");
    // Below 1e15 the cast to qint64 is exact, and the integer path avoids any exponent.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    char buf[48];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as .3.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf);
    // %.15g switches to an exponent for very large and very small values. Whole numbers are
    // written out in full instead (1e20 as 1 and twenty zeros), while 0.00001 becomes "1E-05".
    if (s.contains(QLatin1Char('e'))) {
        if (value == std::trunc(value)) return QString::number(value, 'f', 0);
        return s.toUpper();
    }
    // Oracle writes no zero before the decimal character: ".5" and "-.5".
    if (s.startsWith(QLatin1String("0."))) return s.mid(1);
    if (s.startsWith(QLatin1String("-0."))) return QLatin1Char('-') + s.mid(2);
    return s;
}

// Reads an optional sign, digits with at most one decimal character, and an optional exponent. The
// pieces are copied to c with '.' as decimal point, so that strtod can read text written with
// another one. Group characters are not accepted; NumberFormat::parse removes them beforehand.
std::optional<double> parseOracleNumber(const QString &text, QChar decimal)
{
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    QByteArray c;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) c.append(char(t[i++].toLatin1()));
    int digits = 0;
    // isDigit is also true for the digits of other scripts; the limit of 128 leaves only '0' to
    // '9'.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        c.append(char(t[i++].unicode()));
        ++digits;
    }
    if (i < n && t[i] == decimal) {
        c.append('.');
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            c.append(char(t[i++].unicode()));
            ++digits;
        }
    }
    // Refuses an empty text, a lone sign and a lone decimal character, while ".5" and "5." both
    // pass.
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        c.append('e');
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) c.append(char(t[i++].toLatin1()));
        int expDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            c.append(char(t[i++].unicode()));
            ++expDigits;
        }
        // An 'E' must be followed by at least one digit, so "1E" is not a number.
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over makes the whole text invalid; "12abc" is not read as 12.
    if (i != n) return std::nullopt;
    return std::strtod(c.constData(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Date format models

namespace {
// FM and FX appear here only so that the name table can list them; compile turns them into flags
// and adds no element for them.
enum DateElementKind {
    Literal, QuotedLiteral, SYYYY, YYYY, YYY, YY, Y, RRRR, RR, MONTH, MON, MM, DDD, DD, DAY, DY, D, HH24, HH12, HH,
    MI, SSSSS, SS, AMDOT, PMDOT, AM, PM, Q, IW, WW, W, J, CC, FM, FX
};

struct ElementName {
    const char *name;
    DateElementKind kind;
};

// Longest names first, so "DDD" is not read as "DD" + "D".
const ElementName kDateElements[] = {
    {"SYYYY", SYYYY}, {"YYYY", YYYY}, {"YYY", YYY}, {"YY", YY}, {"Y", Y}, {"RRRR", RRRR}, {"RR", RR},
    {"MONTH", MONTH}, {"MON", MON}, {"MM", MM}, {"MI", MI}, {"DDD", DDD}, {"DD", DD}, {"DAY", DAY}, {"DY", DY},
    {"D", D}, {"HH24", HH24}, {"HH12", HH12}, {"HH", HH}, {"SSSSS", SSSSS}, {"SS", SS}, {"A.M.", AMDOT},
    {"P.M.", PMDOT}, {"AM", AM}, {"PM", PM}, {"Q", Q}, {"IW", IW}, {"WW", WW}, {"W", W}, {"J", J}, {"CC", CC},
    {"FM", FM}, {"FX", FX},
};

// Indexed by month - 1 and kept in upper case; withCase derives the other spellings. The names are
// UTF-8 and must be read with fromUtf8 because of the cedilla.
const char *const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                               "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char *const kMonthsShort[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                    "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Also read on input: names without the cedilla and the English names.
const char *const kMonthsAlternate[] = {"MARCO",  "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",
                                        "JUNE",   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER",
                                        "DECEMBER"};
// Runs parallel to kMonthsAlternate, entry by entry: MARCO is 3, then JANUARY is 1. A name added
// there needs its number here.
const int kMonthsAlternateNumber[] = {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Only parse tries these; format writes the Portuguese names.
const char *const kMonthsShortEnglish[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Sunday first, as Oracle's D numbers the days in Brazil.
const char *const kDays[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                             "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
const char *const kDaysShort[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Qt counts Monday as 1 up to Sunday as 7, so the remainder moves only Sunday, to 0, to match the
// order of kDays.
int dayOfWeekSundayFirst(const QDate &d) { return d.dayOfWeek() % 7; }  // 0 = Sunday

// letterCase is 0 for upper case, 2 for lower case and otherwise first letter upper: "MARÇO",
// "março", "Março".
QString withCase(const QString &upper, int letterCase)
{
    if (letterCase == 0) return upper;
    QString lower = upper.toLower();
    if (letterCase == 2) return lower;
    if (!lower.isEmpty()) lower[0] = lower[0].toUpper();
    return lower;
}

// fill is the state without FM: 5 at width 2 gives "05", with FM just "5". The width is a minimum,
// so a longer number is not cut.
QString padNumber(qint64 value, int width, bool fill)
{
    return fill ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) : QString::number(value);
}

QString padName(const QString &name, int width, bool fill)
{
    return fill ? name.leftJustified(width, QLatin1Char(' ')) : name;
}

// Being noreturn, it lets callers go on without a return after it. The messages are UTF-8
// literals.
[[noreturn]] void fail(const char *message) { throw OracleError(QString::fromUtf8(message)); }

// Blanks count as punctuation here too, both as separators in a model and in the text being read.
bool isPunctuation(QChar c) { return !c.isLetterOrNumber(); }

// The number a numeric element shows, and its width when padded (one-digit elements are never
// padded); nullopt for literals, names and AM/PM.
std::optional<std::pair<qint64, int>> numberOf(int kind, const OraDate &value)
{
    const QDate &d = value.date;
    const int hour = value.seconds / 3600;
    switch (kind) {
    case SYYYY:
    case YYYY:
    case RRRR: return {{d.year(), 4}};
    case YYY: return {{d.year() % 1000, 3}};
    case YY:
    case RR: return {{d.year() % 100, 2}};
    case Y: return {{d.year() % 10, 1}};
    case MM: return {{d.month(), 2}};
    case DDD: return {{d.dayOfYear(), 3}};
    case DD: return {{d.day(), 2}};
    // Sunday is 1 and Saturday 7.
    case D: return {{dayOfWeekSundayFirst(d) + 1, 1}};
    case HH24: return {{hour, 2}};
    case HH12:
    // Midnight and noon both show 12; 13 shows 1.
    case HH: return {{hour % 12 == 0 ? 12 : hour % 12, 2}};
    case MI: return {{(value.seconds / 60) % 60, 2}};
    case SS: return {{value.seconds % 60, 2}};
    case SSSSS: return {{value.seconds, 5}};
    case Q: return {{(d.month() - 1) / 3 + 1, 1}};
    // The ISO week, which starts on Monday, so the first days of January may belong to the last
    // week of the year before.
    case IW: return {{d.weekNumber(), 2}};
    // Weeks of seven days counted from 1 January, whatever its weekday: day 7 is in week 1, day 8
    // in week 2. W counts the same way from the first of the month.
    case WW: return {{(d.dayOfYear() - 1) / 7 + 1, 2}};
    case W: return {{(d.day() - 1) / 7 + 1, 1}};
    case J: return {{d.toJulianDay(), 7}};
    // A century ends with its round year: 2000 gives 20 and 2001 gives 21.
    case CC: return {{(d.year() + 99) / 100, 2}};
    default: return std::nullopt;
    }
}

// Asks numberOf with an arbitrary valid date, since whether there is a number depends on the kind
// alone. An element added to numberOf thus accepts suffixes without a second list.
bool takesSuffix(int kind) { return numberOf(kind, OraDate{QDate(2000, 1, 1), 0}).has_value(); }

// Suffixes are always English, as Oracle writes them.
QString ordinalSuffix(qint64 n)
{
    // 11, 12 and 13 take TH in spite of their last digit, also in 111 or 2012, so the last two
    // digits are tested first.
    const qint64 lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 13) return QStringLiteral("TH");
    return last == 1 ? QStringLiteral("ST") : last == 2 ? QStringLiteral("ND") : last == 3 ? QStringLiteral("RD") : QStringLiteral("TH");
}

// Splits off the largest unit and calls itself for the count and the rest: 2024 is 2 THOUSAND and
// 24, hence "TWO THOUSAND TWENTY-FOUR". n must not be negative, because it indexes the tables
// directly.
QString spelled(qint64 n)
{
    static const char *const ones[] = {"ZERO",    "ONE",     "TWO",       "THREE",    "FOUR",
                                       "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                                       "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                       "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
    static const char *const tens[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
    if (n < 20) return QString::fromLatin1(ones[n]);
    if (n < 100) return QString::fromLatin1(tens[n / 10]) + (n % 10 ? QLatin1Char('-') + spelled(n % 10) : QString());
    const auto part = [](qint64 n, qint64 unit, const char *name) {
        return spelled(n / unit) + QLatin1Char(' ') + QLatin1String(name) + (n % unit ? QLatin1Char(' ') + spelled(n % unit) : QString());
    };
    if (n < 1000) return part(n, 100, "HUNDRED");
    if (n < 1000000) return part(n, 1000, "THOUSAND");
    return part(n, 1000000, "MILLION");
}

QString spelledOrdinal(qint64 n)
{
    const QString words = spelled(n);
    // Only the last word becomes an ordinal, as in "TWENTY-ONE" to "TWENTY-FIRST". For a single
    // word both searches give -1, so cut is 0 and the whole text is taken.
    const qsizetype cut = std::max(words.lastIndexOf(QLatin1Char(' ')), words.lastIndexOf(QLatin1Char('-'))) + 1;
    const QString last = words.mid(cut);
    static const QHash<QString, QString> irregular = {
        {QStringLiteral("ONE"), QStringLiteral("FIRST")},   {QStringLiteral("TWO"), QStringLiteral("SECOND")},
        {QStringLiteral("THREE"), QStringLiteral("THIRD")}, {QStringLiteral("FIVE"), QStringLiteral("FIFTH")},
        {QStringLiteral("EIGHT"), QStringLiteral("EIGHTH")}, {QStringLiteral("NINE"), QStringLiteral("NINTH")},
        {QStringLiteral("TWELVE"), QStringLiteral("TWELFTH")}};
    QString ordinal = irregular.value(last);
    // Regular words either turn a final Y into IETH (TWENTY, TWENTIETH) or add TH (FOUR, FOURTH).
    if (ordinal.isEmpty()) ordinal = last.endsWith(QLatin1Char('Y')) ? last.chopped(1) + QStringLiteral("IETH") : last + QStringLiteral("TH");
    return words.left(cut) + ordinal;
}

// Spelled numbers in the element's case; capitalised, every word is ("Twenty-First").
QString wordsWithCase(const QString &upper, int letterCase)
{
    if (letterCase != 1) return withCase(upper, letterCase);
    QString words = upper.toLower();
    for (qsizetype i = 0; i < words.size(); ++i)
        if (i == 0 || words[i - 1] == QLatin1Char(' ') || words[i - 1] == QLatin1Char('-')) words[i] = words[i].toUpper();
    return words;
}

// Suffix 1 keeps the padded digits and adds the English ending, in lower case unless the element
// is all upper case; 2 spells the number and any other value spells the ordinal. Width and fill
// have no effect on spelled numbers.
QString withSuffix(const DateFormat::Element &e, qint64 n, int width)
{
    switch (e.suffix) {
    case 1: return padNumber(n, width, e.fill) + (e.letterCase == 0 ? ordinalSuffix(n) : ordinalSuffix(n).toLower());
    case 2: return wordsWithCase(spelled(n), e.letterCase);
    default: return wordsWithCase(spelledOrdinal(n), e.letterCase);
    }
}
}  // namespace

// Scans the model from left to right and throws ORA-01821 at the first part it cannot read. Letter
// case is not significant for recognising an element but is kept, since it decides how names are
// written.
DateFormat DateFormat::compile(const QString &model)
{
    DateFormat f;
    // Running states copied into each element as it is added, so FM and FX affect only what
    // follows them: in "DD FMMONTH" the day is padded and the month is not.
    bool fill = true, exact = false;
    int i = 0;
    const int n = model.size();
    while (i < n) {
        const QChar c = model[i];
        if (c == QLatin1Char('"')) {
            const int close = model.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) fail("ORA-01821: formato de data não reconhecido");
            f.m_elements.append({QuotedLiteral, model.mid(i + 1, close - i - 1), 0, fill, 0, exact});
            i = close + 1;
            continue;
        }
        if (isPunctuation(c)) {
            // Neighbouring punctuation is gathered into one literal, which keeps the flags of its
            // first character. Quoted text stays a separate kind because parse demands it in the
            // input.
            if (!f.m_elements.isEmpty() && f.m_elements.last().kind == Literal)
                f.m_elements.last().literal.append(c);
            else
                f.m_elements.append({Literal, QString(c), 0, fill, 0, exact});
            ++i;
            continue;
        }
        bool matched = false;
        for (const ElementName &e : kDateElements) {
            const QLatin1String name(e.name);
            // mid stops at the end of the model, so a name longer than what remains simply does
            // not match.
            if (model.mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0) continue;
            int letterCase = 0;
            // The first two letters decide: "MONTH" gives 0, "Month" 1, "month" 2. Reading model[i
            // + 1] is within range because the whole name has just matched.
            if (model[i].isLower()) letterCase = 2;
            else if (name.size() > 1 && model[i + 1].isLower()) letterCase = 1;
            // Each occurrence toggles the state, so a second FM brings padding back.
            if (e.kind == FM) fill = !fill;
            else if (e.kind == FX) exact = !exact;
            else f.m_elements.append({e.kind, QString(), letterCase, fill, 0, exact});
            i += name.size();
            matched = true;
            // TH, SP, SPTH or THSP after a number: an ordinal suffix, the number spelled out, or both.
            static const std::pair<QLatin1String, int> suffixes[] = {
                {QLatin1String("SPTH"), 3}, {QLatin1String("THSP"), 3}, {QLatin1String("SP"), 2}, {QLatin1String("TH"), 1}};
            // SPTH has to be tried before SP; otherwise "DDSPTH" would be taken as DDSP followed
            // by a separate TH.
            for (const auto &[suffix, kind] : suffixes) {
                if (model.mid(i, suffix.size()).compare(suffix, Qt::CaseInsensitive) != 0) continue;
                // A suffix must directly follow an element that shows a number. After FM or FX the
                // last element in the list would be an earlier one, which must not receive it.
                if (f.m_elements.isEmpty() || !takesSuffix(f.m_elements.last().kind) || e.kind == FM || e.kind == FX)
                    fail("ORA-01821: formato de data não reconhecido");
                f.m_elements.last().suffix = kind;
                i += suffix.size();
                break;
            }
            break;
        }
        // Reached by a letter that starts no known element and by a digit outside quotes.
        if (!matched) fail("ORA-01821: formato de data não reconhecido");
    }
    return f;
}

QString DateFormat::format(const OraDate &value) const
{
    const QDate &d = value.date;
    const int hour = value.seconds / 3600;
    QString out;
    for (const Element &e : m_elements) {
        // Numeric elements are all served here; the switch below sees only literals, names and the
        // AM/PM forms.
        if (const auto number = numberOf(e.kind, value)) {
            const auto [n, width] = *number;
            out += e.suffix ? withSuffix(e, n, width) : padNumber(n, width, e.fill);
            continue;
        }
        switch (e.kind) {
        case Literal:
        case QuotedLiteral: out += e.literal; break;
        // Nine is the length of "FEVEREIRO", so without FM every month takes the same width:
        // "Março" is followed by four blanks.
        case MONTH: out += padName(withCase(QString::fromUtf8(kMonths[d.month() - 1]), e.letterCase), 9, e.fill); break;
        case MON: out += withCase(QString::fromUtf8(kMonthsShort[d.month() - 1]), e.letterCase); break;
        case DAY:
            // Thirteen is the length of "SEGUNDA-FEIRA", the longest weekday name.
            out += padName(withCase(QString::fromUtf8(kDays[dayOfWeekSundayFirst(d)]), e.letterCase), 13, e.fill);
            break;
        case DY: out += withCase(QString::fromUtf8(kDaysShort[dayOfWeekSundayFirst(d)]), e.letterCase); break;
        case AMDOT:
        // The hour decides what is written, whichever of the two the model names.
        case PMDOT: out += withCase(QLatin1String(hour < 12 ? "A.M." : "P.M."), e.letterCase); break;
        case AM:
        case PM: out += withCase(QLatin1String(hour < 12 ? "AM" : "PM"), e.letterCase); break;
        default: break;
        }
    }
    return out;
}

// Walks the elements with one position p in the text and only collects the fields. Ranges are
// checked and the date is built after the loop, because the year may come after the day it has to
// validate.
OraDate DateFormat::parse(const QString &text) const
{
    // Suffixes only write dates; Oracle reads none.
    for (const Element &e : m_elements)
        if (e.suffix) fail("ORA-01821: formato de data não reconhecido");
    const QDate today = QDate::currentDate();
    // Fields the model or the text does not supply take Oracle's defaults: the current year and
    // month, day 1, midnight.
    int year = today.year(), month = today.month(), day = 1;
    int hour = 0, minute = 0, second = 0;
    // -1 marks the values below as not given; 0 would be a possible input.
    int dayOfYear = -1;
    qint64 julian = -1;
    int secondsOfDay = -1;
    bool twelveHour = false;
    int meridian = -1;  // 0 AM, 1 PM

    const int n = text.size();
    int p = 0;
    const Element *current = nullptr;  // the element being read
    auto skipSpaces = [&] {
        if (current && current->exact) return;  // FX: blanks are text like any other
        while (p < n && text[p].isSpace()) ++p;
    };
    // Stops after maxDigits even when more digits follow, which lets "31122024" be split under a
    // model without separators.
    auto readNumber = [&](int maxDigits, int *digitsRead) -> qint64 {
        skipSpaces();
        qint64 v = 0;
        int count = 0;
        while (p < n && count < maxDigits && text[p].isDigit() && text[p].unicode() < 128) {
            v = v * 10 + (text[p].unicode() - '0');
            ++p;
            ++count;
        }
        if (count == 0)
            fail("ORA-01858: foi encontrado um caractere não numérico onde se esperava um numérico");
        // FX without FM: every place of the element holds a digit.
        if (current && current->exact && current->fill && count < maxDigits && current->kind != YY && current->kind != RR)
            fail("ORA-01862: o dado numérico não corresponde ao tamanho do item de formato");
        if (digitsRead) *digitsRead = count;
        return v;
    };
    // Takes the longest name of the list that matches at p, ignoring case. On failure p has moved
    // past blanks at most, so the caller can try another list from there.
    auto readName = [&](const char *const *names, int count, int *index) -> bool {
        skipSpaces();
        int best = -1, bestLength = 0;
        for (int k = 0; k < count; ++k) {
            const QString name = QString::fromUtf8(names[k]);
            if (name.size() > bestLength && text.mid(p, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                best = k;
                bestLength = int(name.size());
            }
        }
        if (best < 0) return false;
        p += bestLength;
        *index = best;
        return true;
    };

    for (const Element &e : m_elements) {
        current = &e;
        // Without FX a short text is enough: "05" under "DD/MM/YYYY" is the fifth of the current
        // month.
        if (p >= n) {
            if (e.exact) fail("ORA-01840: o valor de entrada não é longo o suficiente para o formato de data");
            break;  // the rest of the model takes its defaults
        }
        int digits = 0;
        switch (e.kind) {
        case Literal: {
            if (e.exact) {
                if (text.mid(p, e.literal.size()) != e.literal)
                    fail("ORA-01861: o literal não corresponde à string de formato");
                p += int(e.literal.size());
                break;
            }
            int k = 0;
            // Without FX a separator accepts any punctuation, up to its own length, or none at
            // all: "31-12-2024" and "31122024" both fit "DD/MM/YYYY".
            while (k < e.literal.size() && p < n && isPunctuation(text[p])) {
                ++p;
                ++k;
            }
            break;
        }
        case QuotedLiteral:
            if (text.mid(p, e.literal.size()).compare(e.literal, e.exact ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
                fail("ORA-01861: o literal não corresponde à string de formato");
            p += e.literal.size();
            break;
        case SYYYY:
        case YYYY:
        case RRRR: year = int(readNumber(4, nullptr)); break;
        case YYY: year = today.year() / 1000 * 1000 + int(readNumber(3, nullptr)); break;
        case YY:
        case RR: {
            // Reads up to four digits, so a full year is accepted under a two-digit element; with
            // three or four digits it is taken as it stands.
            const int v = int(readNumber(4, &digits));
            // For two digits, YY stays in the current century, while RR splits at 50: 49 is 2049
            // and 50 is 1950.
            if (digits > 2) year = v;
            else if (e.kind == YY) year = today.year() / 100 * 100 + v;
            else year = (v < 50 ? 2000 : 1900) + v;
            break;
        }
        case Y: year = today.year() / 10 * 10 + int(readNumber(1, nullptr)); break;
        case MM:
            skipSpaces();
            // Without FX, MM also reads a month's name, as Oracle's conversion rules allow.
            if (e.exact || p >= n || !text[p].isLetter()) {
                month = int(readNumber(2, nullptr));
                break;
            }
            [[fallthrough]];
        case MON:
        case MONTH: {
            // The longest name that matches, of any list ("JANUARY", not "JAN" and then "UARY").
            const int start = p;
            int bestEnd = -1, bestMonth = 0, index;
            const auto tryNames = [&](const char *const *names, int count, const int *numbers) {
                // Every list must start from the same place, since an earlier match has moved p.
                p = start;
                if (readName(names, count, &index) && p > bestEnd) {
                    bestEnd = p;
                    bestMonth = numbers ? numbers[index] : index + 1;
                }
            };
            tryNames(kMonths, 12, nullptr);
            tryNames(kMonthsShort, 12, nullptr);
            tryNames(kMonthsAlternate, 13, kMonthsAlternateNumber);
            tryNames(kMonthsShortEnglish, 12, nullptr);
            if (bestEnd < 0) fail("ORA-01843: não é um mês válido");
            p = bestEnd;
            month = bestMonth;
            break;
        }
        case DDD: dayOfYear = int(readNumber(3, nullptr)); break;
        case DD: day = int(readNumber(2, nullptr)); break;
        case DAY:
        case DY: {
            int index;
            // Full names come first, so that "SEXTA-FEIRA" is not read as "SEX" with the rest left
            // over. The weekday is only consumed and does not influence the resulting date.
            if (!readName(kDays, 7, &index) && !readName(kDaysShort, 7, &index))
                fail("ORA-01846: não é um dia da semana válido");
            break;
        }
        case D: readNumber(1, nullptr); break;
        case HH24: hour = int(readNumber(2, nullptr)); break;
        case HH12:
        case HH:
            hour = int(readNumber(2, nullptr));
            // The conversion waits until after the loop, because the AM/PM mark may stand before
            // or after the hour.
            twelveHour = true;
            break;
        case MI: minute = int(readNumber(2, nullptr)); break;
        case SS: second = int(readNumber(2, nullptr)); break;
        case SSSSS: secondsOfDay = int(readNumber(5, nullptr)); break;
        case AMDOT:
        case PMDOT:
        case AM:
        case PM: {
            skipSpaces();
            // The dotted and plain forms are both accepted, whichever of them the model uses.
            const QString rest = text.mid(p, 4).toUpper();
            if (rest.startsWith(QLatin1String("A.M.")) || rest.startsWith(QLatin1String("P.M."))) {
                meridian = rest[0] == QLatin1Char('P') ? 1 : 0;
                p += 4;
            } else if (rest.startsWith(QLatin1String("AM")) || rest.startsWith(QLatin1String("PM"))) {
                meridian = rest[0] == QLatin1Char('P') ? 1 : 0;
                p += 2;
            } else {
                fail("ORA-01855: AM/A.M. ou PM/P.M. obrigatório");
            }
            break;
        }
        case J: julian = readNumber(7, nullptr); break;
        // These cannot fix a date by themselves, so their digits are read and dropped.
        case Q:
        case IW:
        case WW:
        case W:
        case CC: readNumber(2, nullptr); break;
        default: break;
        }
    }
    // current still points at the last element reached: if that one is under FX, trailing blanks
    // are kept and fail the next test.
    skipSpaces();
    if (p < n) fail("ORA-01830: a imagem do formato de data termina antes de converter a string de entrada inteira");

    if (twelveHour) {
        if (hour < 1 || hour > 12) fail("ORA-01849: a hora deve estar entre 1 e 12");
        // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0. Without a mark the hour
        // counts as AM.
        if (meridian == 1 && hour != 12) hour += 12;
        if (meridian != 1 && hour == 12) hour = 0;
    }
    // Must precede the construction of any QDate below, whose month and year lengths need a valid
    // year.
    if (year < 1 || year > 9999) fail("ORA-01841: o ano (completo) deve estar entre -4713 e +9999 e não ser 0");
    if (hour > 23) fail("ORA-01850: a hora deve estar entre 0 e 23");
    if (minute > 59) fail("ORA-01851: os minutos devem estar entre 0 e 59");
    if (second > 59) fail("ORA-01852: os segundos devem estar entre 0 e 59");
    OraDate result;
    // When several are given, the Julian day wins over the day of the year, which wins over month
    // and day.
    if (julian >= 0) {
        result.date = QDate::fromJulianDay(julian);
    } else if (dayOfYear >= 0) {
        const QDate first(year, 1, 1);
        if (dayOfYear < 1 || dayOfYear > first.daysInYear())
            fail("ORA-01848: o dia do ano deve estar entre 1 e 365 (366 para ano bissexto)");
        // Day 1 is 1 January itself, hence the minus 1: day 60 is 29 February in 2024 and 1 March
        // in 2023.
        result.date = first.addDays(dayOfYear - 1);
    } else {
        // The month is checked first because daysInMonth on the next line needs a valid one.
        if (month < 1 || month > 12) fail("ORA-01843: não é um mês válido");
        if (day < 1 || day > QDate(year, month, 1).daysInMonth())
            fail("ORA-01847: o dia do mês deve estar entre 1 e o último dia do mês");
        result.date = QDate(year, month, day);
    }
    // Seconds of the day, when given, replace hour, minute and second; 86399 is 23:59:59.
    if (secondsOfDay >= 0) {
        if (secondsOfDay > 86399) fail("ORA-01853: os segundos no dia devem estar entre 0 e 86399");
        result.seconds = secondsOfDay;
    } else {
        result.seconds = hour * 3600 + minute * 60 + second;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Number format models

NumberFormat NumberFormat::compile(const QString &model)
{
    auto invalid = [] { fail("ORA-01481: modelo de formato de número inválido"); };
    NumberFormat f;
    QString m = model.toUpper();
    if (m.startsWith(QLatin1String("FM"))) {
        f.m_fm = true;
        m = m.mid(2);
    }
    // Measured after FM is removed but while the dollar and sign are still there, so their places
    // count towards the overflow width.
    f.m_width = int(m.size());
    if (m.count(QLatin1Char('$')) > 1) invalid();
    if (m.contains(QLatin1Char('$'))) {
        f.m_dollar = true;
        m.remove(QLatin1Char('$'));
    }
    // At most one sign form is taken off. A second one stays in the text and is refused by the
    // loop below.
    if (m.startsWith(QLatin1Char('S'))) {
        f.m_leadingSign = true;
        m = m.mid(1);
    } else if (m.endsWith(QLatin1String("MI"))) {
        f.m_trailingMinus = true;
        m.chop(2);
        f.m_width -= 1;  // MI takes one character of output
    } else if (m.endsWith(QLatin1Char('S'))) {
        f.m_trailingSign = true;
        m.chop(1);
    }
    bool afterDecimal = false;
    for (const QChar c : m) {
        // The integer part keeps its group characters between the digit slots, in model order; the
        // fraction holds digit slots only.
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            (afterDecimal ? f.m_fraction : f.m_integer).append(c);
        } else if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            if (afterDecimal) invalid();
            f.m_integer.append(c);
        } else if (c == QLatin1Char('.') || c == QLatin1Char('D')) {
            if (afterDecimal) invalid();
            afterDecimal = true;
            f.m_decimal = c;
        } else {
            invalid();
        }
    }
    if (f.m_integer.isEmpty() && f.m_fraction.isEmpty()) invalid();
    return f;
}

QString NumberFormat::format(double value, const NlsSettings &nls) const
{
    const bool explicitSign = m_leadingSign || m_trailingSign || m_trailingMinus;
    // A number that does not fit is shown as '#' over the full output width, with one more for the
    // implied sign: "999" gives "####".
    const QString overflow(m_width + (explicitSign ? 0 : 1), QLatin1Char('#'));
    if (!std::isfinite(value)) return overflow;
    const int fractionDigits = int(m_fraction.size());
    // Rounding comes before the sign and size tests, because it can change both: 999.5 under "999"
    // becomes 1000 and overflows, and -0.004 under "0.00" is zero and gets no minus.
    const double rounded = decimalRound(value, fractionDigits);
    const bool negative = rounded < 0;
    const QString digits = QString::number(std::fabs(rounded), 'f', fractionDigits);
    const int point = int(digits.indexOf(QLatin1Char('.')));
    QString integer = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Zero before the point counts as no digits, so 9 slots stay blank and only a 0 in the model
    // brings the zero back.
    if (integer == QLatin1String("0")) integer.clear();

    int digitSlots = 0, firstZero = -1;
    for (const QChar c : m_integer) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            // From the first 0 of the model onwards every slot shows a digit: 5 under "9099" fills
            // as a blank and then "005".
            if (c == QLatin1Char('0') && firstZero < 0) firstZero = digitSlots;
            ++digitSlots;
        }
    }
    if (integer.size() > digitSlots) return overflow;
    if (firstZero < 0) firstZero = digitSlots;
    // Zero with no decimals still shows one digit.
    if (integer.isEmpty() && fractionDigits == 0 && firstZero == digitSlots && digitSlots > 0) firstZero = digitSlots - 1;

    QString body;
    int slot = 0;
    bool digitShown = false;
    for (const QChar c : m_integer) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            // Slots run from the left but the digits are aligned to the right, so each slot looks
            // up its digit by its distance from the last slot.
            const int fromRight = digitSlots - 1 - slot;
            QChar out = QLatin1Char(' ');
            if (fromRight < integer.size()) out = integer[integer.size() - 1 - fromRight];
            else if (slot >= firstZero) out = QLatin1Char('0');
            if (out != QLatin1Char(' ')) digitShown = true;
            body += out;
            ++slot;
        } else {
            // A group character appears only after a digit; before that it is a blank, so 12 under
            // "9,999" shows no stray comma and keeps its width.
            body += digitShown ? (c == QLatin1Char('G') ? nls.group : QLatin1Char(',')) : QLatin1Char(' ');
        }
    }
    if (!m_decimal.isNull()) {
        body += m_decimal == QLatin1Char('D') ? nls.decimal : QLatin1Char('.');
        if (m_fm) {
            int keep = int(fraction.size());
            // FM drops closing zeros only in 9 positions: 1.5 under "FM9.99" gives "1.5" but under
            // "FM9.90" gives "1.50". The decimal character itself stays, so 1 under "FM9.99" gives
            // "1.".
            while (keep > 0 && fraction[keep - 1] == QLatin1Char('0') && m_fraction[keep - 1] == QLatin1Char('9'))
                --keep;
            fraction.truncate(keep);
        }
        body += fraction;
    }

    // The dollar and the leading sign go directly before the first visible character, not at the
    // start of the field. The dollar goes in first and the sign before it: -12 under "$999" gives
    // " -$12".
    int first = 0;
    while (first < body.size() && body[first] == QLatin1Char(' ')) ++first;
    if (m_dollar) body.insert(first, QLatin1Char('$'));
    QString result;
    if (m_leadingSign) {
        result = body.left(first) + (negative ? QLatin1Char('-') : QLatin1Char('+')) + body.mid(first);
    } else if (m_trailingSign) {
        result = body + (negative ? QLatin1Char('-') : QLatin1Char('+'));
    } else if (m_trailingMinus) {
        result = body + (negative ? QLatin1Char('-') : QLatin1Char(' '));
    } else {
        // The implied sign takes a place even for positive numbers, as a blank, so columns line
        // up.
        result = body.left(first) + (negative ? QLatin1Char('-') : QLatin1Char(' ')) + body.mid(first);
    }
    if (m_fm) result = result.trimmed();
    return result;
}

// Strips what the model allows around the digits, moves a trailing sign to the front and leaves
// the reading to parseOracleNumber. Under "9G999D99" with "," as decimal and "." as group,
// "1.234,56" becomes "1234,56" and then 1234.56. The count of digits is not compared with the
// model's slots.
double NumberFormat::parse(const QString &text, const NlsSettings &nls) const
{
    QString t = text.trimmed();
    if (m_dollar) t.remove(QLatin1Char('$'));
    if (m_integer.contains(QLatin1Char('G'))) t.remove(nls.group);
    if (m_integer.contains(QLatin1Char(','))) t.remove(QLatin1Char(','));
    // parseOracleNumber knows a sign only in front, so "12-" is turned into "-12".
    if (m_trailingMinus && t.endsWith(QLatin1Char('-'))) t = QLatin1Char('-') + t.chopped(1);
    if (m_trailingSign && (t.endsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('+'))))
        t = t.right(1) + t.chopped(1);
    const QChar decimal = m_decimal == QLatin1Char('D') ? nls.decimal : QLatin1Char('.');
    const auto v = parseOracleNumber(t, decimal);
    if (!v) fail("ORA-01722: número inválido");
    return *v;
}

}  // namespace platform::db::embedded
