// Oracle's NULL and text built-ins: NVL, NVL2, DECODE (and the parts of its CASE form), GREATEST, LEAST, UPPER, LOWER, INITCAP, LENGTH,
// SUBSTR, INSTR, LPAD, RPAD, TRIM, LTRIM, RTRIM, REPLACE, CONCAT. Positions and lengths count
// characters, not bytes; an empty result is NULL.
#include "platform/db/embedded/OracleValues.h"

#include <cstring>

namespace platform::db::embedded {

namespace {

// Tells changeCase whether its byte loop is enough: with no byte of 0x80 or above, each byte is
// one character.
bool isAscii(const QByteArray &s)
{
    // The cast matters where char is signed: the byte 0xC3 would read as -61 and pass as ASCII.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Text as characters (code points), for position arithmetic.
std::u32string characters(const QString &s)
{
    // QString indexes UTF-16 units, where a character beyond U+FFFF takes two. As UTF-32, one
    // index is one character, which SUBSTR, INSTR, the pads and the trims rely on.
    const QList<uint> ucs4 = s.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QString fromCharacters(const std::u32string &s) { return QString::fromUcs4(s.data(), qsizetype(s.size())); }

// Declared ahead of its definition because decodeEquals calls it first.
int compareValues(const OraValue &a, const OraValue &b, const NlsSettings &nls);

// A value as a DATE: a date, or text in the session's date format (ORA-00932 for anything else).
OraValue asDate(const OraValue &x, const NlsSettings &nls)
{
    // NULL passes through unchanged, so a caller that needs a real date has to test for NULL
    // beforehand, as decodeEquals and resultAs do.
    if (x.kind == OraValue::Date || x.isNull()) return x;
    if (x.kind != OraValue::Text) raise("ORA-00932: tipos de dados inconsistentes: esperava DATE obteve NUMBER");
    OraValue date;
    date.kind = OraValue::Date;
    date.date = sessionDateFormat(nls).parse(toText(x, nls));
    return date;
}

// Oracle's equality for DECODE: NULL equals NULL; other values are compared as the type of the first
// search value (`model`): as numbers (text that holds no number raises ORA-01722), as dates or as
// text. Without a model, a number on either side compares as numbers.
bool decodeEquals(const OraValue &a, const OraValue &b, const OraValue &model, const NlsSettings &nls)
{
    // Settles NULL before any conversion: one NULL side is a plain mismatch, and toNumber, which
    // turns NULL into 0, is not reached with one.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    switch (model.kind) {
    case OraValue::Int:
    case OraValue::Real: {
        const OraNumber x = toNumber(a), y = toNumber(b);
        // Two integers are compared as 64-bit values, because doubles merge neighbours above 2^53:
        // 9007199254740993 would become 9007199254740992 and match it.
        return x.isInt && y.isInt ? x.i == y.i : x.value() == y.value();
    }
    case OraValue::Text: return toUtf8(a, nls) == toUtf8(b, nls);
    case OraValue::Date: return compareValues(asDate(a, nls), asDate(b, nls), nls) == 0;
    default: break;
    }
    // Reached when the first search value is NULL or a blob, or when no model was passed. Text
    // that holds no number is then a mismatch instead of an error, so DECODE goes on to its next
    // search value.
    if (a.isNumber() || b.isNumber()) {
        try {
            const OraNumber x = toNumber(a), y = toNumber(b);
            if (x.isInt && y.isInt) return x.i == y.i;
            return x.value() == y.value();
        } catch (const OracleError &) {
            return false;
        }
    }
    return compareValues(a, b, nls) == 0;
}

// A DECODE result converted to the type of the first result (`model`), as Oracle types DECODE. A
// model without a type (NULL) leaves the value as it is.
void resultAs(sqlite3_context *c, sqlite3_value *value, const OraValue &model, const NlsSettings &nls)
{
    // NULL has to leave before the switch: toNumber gives 0 for it, so a NULL result under a
    // numeric model would come out as 0.
    const OraValue x = readValue(value);
    if (x.isNull()) return sqlite3_result_null(c);
    switch (model.kind) {
    case OraValue::Int:
    case OraValue::Real: return resultNumber(c, toNumber(x));
    case OraValue::Text: return resultUtf8(c, toUtf8(x, nls));
    case OraValue::Date: return resultDate(c, asDate(x, nls).date);
    default: return resultValue(c, value);
    }
}

// Order of two non-null values: numbers by value, dates by time, text by its characters' codes.
int compareValues(const OraValue &a, const OraValue &b, const NlsSettings &nls)
{
    // The left operand chooses the comparison. When it is a number, the right one goes through
    // toNumber, which raises an error for text that holds no number and for a date.
    if (a.isNumber()) {
        const OraNumber x = toNumber(a), y = toNumber(b);
        if (x.isInt && y.isInt) return x.i < y.i ? -1 : (x.i > y.i ? 1 : 0);
        return x.value() < y.value() ? -1 : (x.value() > y.value() ? 1 : 0);
    }
    if (a.kind == OraValue::Date && b.kind == OraValue::Date) {
        // The day decides first; the seconds count only between times of the same day.
        if (a.date.date != b.date.date) return a.date.date < b.date.date ? -1 : 1;
        return a.date.seconds < b.date.seconds ? -1 : (a.date.seconds > b.date.seconds ? 1 : 0);
    }
    const QByteArray x = toUtf8(a, nls), y = toUtf8(b, nls);  // UTF-8 byte order is code point order
    // Compares the shared prefix alone. When it is equal, the shorter text sorts first, so 'AB'
    // comes before 'ABC'.
    const int c = std::memcmp(x.constData(), y.constData(), size_t(qMin(x.size(), y.size())));
    if (c != 0) return c < 0 ? -1 : 1;
    return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

void nvl(sqlite3_context *c, int, sqlite3_value **v)
{
    // The chosen argument is returned with its own type, not converted to the type of the first as
    // DECODE and GREATEST do. SQLite has evaluated both arguments by the time this runs.
    resultValue(c, isOracleNull(v[0]) ? v[1] : v[0]);
}

void nvl2(sqlite3_context *c, int, sqlite3_value **v)
{
    // The argument order is the reverse of what NVL suggests: v[1] answers for a value that is
    // present, v[2] for NULL.
    resultValue(c, isOracleNull(v[0]) ? v[2] : v[1]);
}

void decode(sqlite3_context *c, int argc, sqlite3_value **v)
{
    // Registered for any number of arguments, so the count is checked here, before v[1] and v[2]
    // are read as models.
    if (argc < 3) raise("ORA-00938: argumentos insuficientes para a função DECODE");
    const NlsSettings &nls = nlsOf(c);
    const OraValue expr = readValue(v[0]), searchModel = readValue(v[1]), resultModel = readValue(v[2]);
    // Walks the (search, result) pairs and stops at the first match. With six arguments k takes 1
    // and 3, and v[5], which has no partner, is left as the default.
    for (int k = 1; k + 1 < argc; k += 2) {
        if (decodeEquals(expr, readValue(v[k]), searchModel, nls)) return resultAs(c, v[k + 1], resultModel, nls);
    }
    // An even count means a default follows the pairs: expr, search, result, default makes 4. With
    // an odd count, such as 5, nothing is left over and no match gives NULL.
    if (argc % 2 == 0) resultAs(c, v[argc - 1], resultModel, nls);
    else sqlite3_result_null(c);
}

// The parts of DECODE as the rewriter writes it, a CASE that evaluates only the branch it returns:
// ORACLE_DECODE_MATCH(expr, search[, first search]) and ORACLE_DECODE_RESULT(result, first result).
void decodeMatch(sqlite3_context *c, int argc, sqlite3_value **v)
{
    // The two-argument form leaves the model as NULL, which selects the untyped comparison in
    // decodeEquals. The answer is 1 or 0 and not NULL, even when both sides are NULL.
    const OraValue model = argc > 2 ? readValue(v[2]) : OraValue();
    sqlite3_result_int(c, decodeEquals(readValue(v[0]), readValue(v[1]), model, nlsOf(c)) ? 1 : 0);
}

void decodeResult(sqlite3_context *c, int, sqlite3_value **v)
{
    resultAs(c, v[0], readValue(v[1]), nlsOf(c));
}

// Shared body of GREATEST and LEAST: sign is 1 to keep the larger value and -1 to keep the
// smaller. A NULL in any argument makes the result NULL.
void extreme(sqlite3_context *c, int argc, sqlite3_value **v, int sign)
{
    if (argc < 1) raise("ORA-00938: argumentos insuficientes para a função");
    const NlsSettings &nls = nlsOf(c);
    int best = 0;
    OraValue bestValue = readValue(v[0]);
    if (bestValue.isNull()) return sqlite3_result_null(c);
    for (int k = 1; k < argc; ++k) {
        const OraValue x = readValue(v[k]);
        if (x.isNull()) return sqlite3_result_null(c);
        // For LEAST(3, 1), comparing 1 with 3 gives -1, and times -1 that is 1, so 1 replaces 3.
        // An equal value gives 0 and the earlier argument stays.
        if (compareValues(x, bestValue, nls) * sign > 0) {
            best = k;
            bestValue = x;
        }
    }
    // The result takes the type of the first argument, as in Oracle.
    const OraValue first = readValue(v[0]);
    // A first argument that is neither number nor text returns the winning argument itself, found
    // by its index, so a date keeps its stored form.
    if (first.isNumber()) resultNumber(c, toNumber(bestValue));
    else if (first.kind == OraValue::Text) resultUtf8(c, toUtf8(bestValue, nls));
    else resultValue(c, v[best]);
}

void greatest(sqlite3_context *c, int argc, sqlite3_value **v) { extreme(c, argc, v, 1); }
void least(sqlite3_context *c, int argc, sqlite3_value **v) { extreme(c, argc, v, -1); }

// UPPER and LOWER convert every letter, accented ones included.
void changeCase(sqlite3_context *c, sqlite3_value *arg, bool upper)
{
    const OraValue x = readValue(arg);
    if (x.isNull()) return sqlite3_result_null(c);
    // This is a private copy of the bytes, so the loop below may change it in place without
    // touching SQLite's buffer.
    QByteArray text = toUtf8(x, nlsOf(c));
    // For plain ASCII the case differs by 32 ('a' is 97, 'A' is 65) and no conversion to UTF-16 is
    // needed. Accented letters take several bytes, which this loop would leave unconverted, so
    // such text goes through QString.
    if (isAscii(text)) {
        for (char &ch : text) {
            if (upper && ch >= 'a' && ch <= 'z') ch = char(ch - 32);
            else if (!upper && ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
        }
        return resultUtf8(c, text);
    }
    const QString s = QString::fromUtf8(text);
    resultText(c, upper ? s.toUpper() : s.toLower());
}

void upperFn(sqlite3_context *c, int, sqlite3_value **v) { changeCase(c, v[0], true); }
void lowerFn(sqlite3_context *c, int, sqlite3_value **v) { changeCase(c, v[0], false); }

void initcap(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    if (x.isNull()) return sqlite3_result_null(c);
    // Lowering everything first means the loop has only the first letters of words to raise.
    QString s = toText(x, nlsOf(c)).toLower();
    bool wordStart = true;
    for (QChar &ch : s) {
        // Digits belong to a word and anything else ends it: "2nd floor" becomes "2nd Floor", with
        // the n left alone, while "o'neil" becomes "O'Neil".
        if (ch.isLetterOrNumber()) {
            if (wordStart) ch = ch.toUpper();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    resultText(c, s);
}

void lengthFn(sqlite3_context *c, int, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    if (x.isNull()) return sqlite3_result_null(c);
    // A blob is measured in bytes. Going through toUtf8 would turn it into hexadecimal text and
    // double the count.
    if (x.kind == OraValue::Blob) return sqlite3_result_int64(c, x.length);
    const QByteArray text = toUtf8(x, nlsOf(c));
    qint64 count = 0;
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are skipped: "ação" has 6 bytes
    // and counts 4.
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;  // lead bytes only
    sqlite3_result_int64(c, count);
}

void substr(sqlite3_context *c, int argc, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]), p = readValue(v[1]);
    const OraValue l = argc > 2 ? readValue(v[2]) : OraValue();
    // An omitted length and a NULL one both read as Null here, so argc tells them apart: omitted
    // means up to the end, NULL makes the result NULL.
    if (x.isNull() || p.isNull() || (argc > 2 && l.isNull())) return sqlite3_result_null(c);
    const std::u32string s = characters(toText(x, nlsOf(c)));
    const qint64 size = qint64(s.size());
    qint64 position = toWholeNumber(p);
    if (position == 0) position = 1;
    // Turns a 1-based position into a 0-based index, with negative positions counted from the end:
    // in 'ABCDE', -2 gives 5 - 2 = 3, so the result starts at 'D'. Position 0 was made 1 above.
    const qint64 start = position > 0 ? position - 1 : size + position;
    // Has to come before the copy: std::u32string::substr throws when the start lies past the end,
    // and a negative start would wrap to a huge size_t.
    if (start < 0 || start >= size) return sqlite3_result_null(c);
    qint64 count = size - start;
    if (argc > 2) {
        const qint64 length = toWholeNumber(l);
        if (length < 1) return sqlite3_result_null(c);
        // Cuts the length to what remains after start, so an oversized one just reads to the end.
        count = qMin(count, length);
    }
    resultText(c, fromCharacters(s.substr(size_t(start), size_t(count))));
}

void instr(sqlite3_context *c, int argc, sqlite3_value **v)
{
    // Rejecting NULLs up front also ensures that the searched-for text has at least one character.
    for (int k = 0; k < argc; ++k)
        if (readValue(v[k]).isNull()) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    const std::u32string s = characters(toText(readValue(v[0]), nls));
    const std::u32string sub = characters(toText(readValue(v[1]), nls));
    const qint64 position = argc > 2 ? toWholeNumber(readValue(v[2])) : 1;
    const qint64 occurrence = argc > 3 ? toWholeNumber(readValue(v[3])) : 1;
    if (occurrence < 1)
        throw OracleError(QStringLiteral("ORA-01428: o argumento '%1' está fora da faixa").arg(occurrence));
    if (position == 0) return sqlite3_result_int64(c, 0);
    const qint64 size = qint64(s.size()), subSize = qint64(sub.size());
    qint64 found = 0, seen = 0;
    if (position > 0) {
        // The start moves one character at a time, so overlapping matches count: INSTR('aaa',
        // 'aa', 1, 2) gives 2. seen grows only on a match, because && skips the increment
        // otherwise.
        for (qint64 at = position - 1; at + subSize <= size; ++at) {
            if (s.compare(size_t(at), size_t(subSize), sub) == 0 && ++seen == occurrence) {
                found = at + 1;
                break;
            }
        }
    } else {
        // A negative position searches backwards, and the result still counts from the front:
        // INSTR('abcabc', 'c', -2) starts at index 4, finds 'c' at index 2 and returns 3. The
        // minimum keeps the first candidate from running past the end of the text.
        for (qint64 at = qMin(size + position, size - subSize); at >= 0; --at) {
            if (s.compare(size_t(at), size_t(subSize), sub) == 0 && ++seen == occurrence) {
                found = at + 1;
                break;
            }
        }
    }
    sqlite3_result_int64(c, found);
}

void pad(sqlite3_context *c, int argc, sqlite3_value **v, bool left)
{
    const OraValue x = readValue(v[0]), n = readValue(v[1]);
    const OraValue p = argc > 2 ? readValue(v[2]) : OraValue();
    if (x.isNull() || n.isNull() || (argc > 2 && p.isNull())) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    const qint64 width = toWholeNumber(n);
    if (width < 1) return sqlite3_result_null(c);
    // Bounds the padding that a single call can build.
    if (width > 32767) raise("ORA-01426: estouro numérico");
    const std::u32string s = characters(toText(x, nls));
    // Text already at or over the width keeps its leftmost characters for LPAD as well as RPAD:
    // LPAD('abcdef', 4) gives 'abcd'.
    if (qint64(s.size()) >= width) return resultText(c, fromCharacters(s.substr(0, size_t(width))));
    const std::u32string filler = argc > 2 ? characters(toText(p, nls)) : std::u32string(1, U' ');
    // The filler is repeated until it covers the gap and is then cut: padding 'ab' to 7 with 'xyz'
    // builds 'xyzxyz' and keeps 'xyzxy', so LPAD gives 'xyzxyab'.
    std::u32string padding;
    while (qint64(padding.size()) < width - qint64(s.size())) padding += filler;
    padding.resize(size_t(width - qint64(s.size())));
    resultText(c, fromCharacters(left ? padding + s : s + padding));
}

void lpad(sqlite3_context *c, int argc, sqlite3_value **v) { pad(c, argc, v, true); }
void rpad(sqlite3_context *c, int argc, sqlite3_value **v) { pad(c, argc, v, false); }

// The second argument is a set of characters, not a sequence: LTRIM('xyxab', 'xy') gives 'ab'.
// Without it only spaces are removed.
void trimSides(sqlite3_context *c, int argc, sqlite3_value **v, bool front, bool back)
{
    const OraValue x = readValue(v[0]);
    const OraValue set = argc > 1 ? readValue(v[1]) : OraValue();
    if (x.isNull() || (argc > 1 && set.isNull())) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    const std::u32string s = characters(toText(x, nls));
    const std::u32string chars = argc > 1 ? characters(toText(set, nls)) : std::u32string(1, U' ');
    // The kept text is the half-open range from begin to end. Neither loop lets the two cross, so
    // text made up wholly of trimmed characters ends as an empty range, which resultText returns
    // as NULL.
    size_t begin = 0, end = s.size();
    if (front)
        while (begin < end && chars.find(s[begin]) != std::u32string::npos) ++begin;
    if (back)
        while (end > begin && chars.find(s[end - 1]) != std::u32string::npos) --end;
    resultText(c, fromCharacters(s.substr(begin, end - begin)));
}

void trimFn(sqlite3_context *c, int argc, sqlite3_value **v) { trimSides(c, argc, v, true, true); }

// TRIM(side c FROM s), as the rewriter writes it: ORACLE_TRIM(1 leading | 2 trailing | 3 both, s, c).
void oracleTrim(sqlite3_context *c, int, sqlite3_value **v)
{
    // A NULL set skips the length check, and trimSides then returns NULL for it.
    const OraValue set = readValue(v[2]);
    if (!set.isNull() && characters(toText(set, nlsOf(c))).size() != 1)
        raise("ORA-30001: o conjunto de corte deve ter apenas um caractere");
    const qint64 side = sqlite3_value_int64(v[0]);
    // Passing v + 1 with a count of 2 gives trimSides the text and the set as its two arguments.
    // Side 1 clears only back, side 2 clears only front, and 3 leaves both on.
    trimSides(c, 2, v + 1, side != 2, side != 1);
}
void ltrimFn(sqlite3_context *c, int argc, sqlite3_value **v) { trimSides(c, argc, v, true, false); }
void rtrimFn(sqlite3_context *c, int argc, sqlite3_value **v) { trimSides(c, argc, v, false, true); }

void replaceFn(sqlite3_context *c, int argc, sqlite3_value **v)
{
    const OraValue x = readValue(v[0]);
    if (x.isNull()) return sqlite3_result_null(c);
    const NlsSettings &nls = nlsOf(c);
    const OraValue search = readValue(v[1]);
    // With nothing to search for the value comes back whole, though as text even if it was a
    // number or a date.
    if (search.isNull()) return resultUtf8(c, toUtf8(x, nls));
    const OraValue by = argc > 2 ? readValue(v[2]) : OraValue();
    QByteArray text = toUtf8(x, nls);
    // Replacing on bytes is sound because a valid UTF-8 sequence cannot match from the middle of
    // another character. A missing or NULL replacement deletes the matches.
    text.replace(toUtf8(search, nls), by.isNull() ? QByteArray() : toUtf8(by, nls));
    resultUtf8(c, text);
}

// A name appears once per argument count it accepts, and SQLite picks the entry by count and
// refuses other counts. Entries with -1 check the count in their bodies. Each body goes in through
// guarded, since its exceptions must not unwind through SQLite's C code.
const FunctionSpec kTextFunctions[] = {
    {"NVL", 2, guarded<nvl>},         {"NVL2", 3, guarded<nvl2>},       {"DECODE", -1, guarded<decode>},
    {"GREATEST", -1, guarded<greatest>}, {"LEAST", -1, guarded<least>}, {"UPPER", 1, guarded<upperFn>},
    {"LOWER", 1, guarded<lowerFn>},   {"INITCAP", 1, guarded<initcap>}, {"LENGTH", 1, guarded<lengthFn>},
    {"SUBSTR", 2, guarded<substr>},   {"SUBSTR", 3, guarded<substr>},   {"INSTR", 2, guarded<instr>},
    {"INSTR", 3, guarded<instr>},     {"INSTR", 4, guarded<instr>},     {"LPAD", 2, guarded<lpad>},
    {"LPAD", 3, guarded<lpad>},       {"RPAD", 2, guarded<rpad>},       {"RPAD", 3, guarded<rpad>},
    {"TRIM", 1, guarded<trimFn>},     {"TRIM", 2, guarded<trimFn>},     {"LTRIM", 1, guarded<ltrimFn>},
    {"LTRIM", 2, guarded<ltrimFn>},   {"RTRIM", 1, guarded<rtrimFn>},   {"RTRIM", 2, guarded<rtrimFn>},
    {"REPLACE", 2, guarded<replaceFn>}, {"REPLACE", 3, guarded<replaceFn>}, {"ORACLE_TRIM", 3, guarded<oracleTrim>},
    {"ORACLE_DECODE_MATCH", 2, guarded<decodeMatch>}, {"ORACLE_DECODE_MATCH", 3, guarded<decodeMatch>},
    {"ORACLE_DECODE_RESULT", 2, guarded<decodeResult>},
};

}  // namespace

// SQLite keeps the nls pointer for every later call, so the settings must outlive the connection's
// use of these functions.
void registerTextFunctions(sqlite3 *db, const NlsSettings *nls)
{
    registerFunctions(db, nls, kTextFunctions, int(std::size(kTextFunctions)));
}

}  // namespace platform::db::embedded
