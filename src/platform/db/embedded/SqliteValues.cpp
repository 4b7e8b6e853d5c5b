/*
 * Moves values between the application's types and a raw SQLite statement, in both directions.
 * Going in, bindParameters finds each named parameter and converts it by its declared type, or by
 * the value's own type when none is declared. Coming out, readRows steps the statement to its end
 * and builds the whole result in memory, typing columns from their declaration or, failing that,
 * from the values seen. Both ways treat empty text as NULL and carry dates as the stored text
 * form, and failures become DbError with the statement's text.
 */
#include "platform/db/embedded/SqliteValues.h"

#include "platform/db/embedded/OracleFormats.h"
#include "platform/db/embedded/OracleRewriter.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace platform::db::embedded {

namespace {

// A QDate is written with 0 seconds directly, without passing through a QDateTime whose local
// midnight might not exist. Callers have already ruled out null values and other types.
QByteArray storedText(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate) return storedDateText({v.toDate(), 0});
    return storedDateText(OraDate::fromDateTime(v.toDateTime()));
}

bool isNullValue(const QVariant &v)
{
    // Besides null variants, invalid dates, empty strings and empty byte arrays count as NULL.
    // Zero and false do not.
    if (!v.isValid() || v.isNull()) return true;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QString: return v.toString().isEmpty();  // Oracle: the empty string is NULL
    case QMetaType::QByteArray: return v.toByteArray().isEmpty();
    default: return false;
    }
}

int bindText(sqlite3_stmt *stmt, int index, const QByteArray &text)
{
    // Keeps empty text out of the database, where it would compare differently from NULL.
    if (text.isEmpty()) return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Date text as a caller may hand it in a string parameter declared as a date.
std::optional<QByteArray> dateFromText(const QString &text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    // The stored form is tried first and written out again through storedDateText, so that what
    // gets bound has one form whichever input was accepted.
    if (auto d = parseStoredDate(latin.constData(), int(latin.size()), true)) return storedDateText(*d);
    // Day and time read apart: a reading is never checked against the local clock.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    // Day first: 05/03/2024 is 5 March. Without a second part the time is midnight; with 14:30:00
    // the seconds are 14 * 3600 + 30 * 60 = 52200. Two spaces between day and time make three
    // parts, which is refused below.
    const QDate day = QDate::fromString(parts.value(0), QStringLiteral("dd/MM/yyyy"));
    const QTime time = parts.size() == 1 ? QTime(0, 0) : QTime::fromString(parts.value(1), QStringLiteral("HH:mm:ss"));
    if (parts.size() > 2 || !day.isValid() || !time.isValid()) return std::nullopt;
    return storedDateText({day, time.msecsSinceStartOfDay() / 1000});
}

// A whole number travels as an integer, the way a NUMBER column stores it, so that it also equals
// the same number held as text in a character column ("1234" = 1234.0 holds in Oracle).
int bindDouble(sqlite3_stmt *stmt, int index, double d)
{
    // The bound is 2^53, below which a double holds whole numbers exactly; it also keeps the cast
    // within 64 bits. 1234.0 is bound as the integer 1234, while 12.5, NaN and infinities go on as
    // doubles.
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) return sqlite3_bind_int64(stmt, index, qint64(d));
    return sqlite3_bind_double(stmt, index, d);
}

// The declared type decides first, and the value's own type counts only within it. A return inside
// the switch gives SQLite's own code; leaving the switch means the value could not be converted,
// and only then is problem filled. bindParameters relies on that difference to choose its message.
int bindValue(sqlite3_stmt *stmt, int index, const Param &p, QString *problem)
{
    const QVariant &v = p.value;
    if (isNullValue(v)) return sqlite3_bind_null(stmt, index);
    const int type = v.metaType().id();
    bool ok = true;
    switch (p.type) {
    case ParamType::Integer: {
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
        // becomes -3.
        if (type == QMetaType::Double || type == QMetaType::Float)
            return sqlite3_bind_int64(stmt, index, std::llround(v.toDouble()));
        // Text is accepted if it reads as a whole number: "12" binds 12, while "12.5" leaves ok
        // false and ends in the error message.
        const qlonglong i = v.toLongLong(&ok);
        if (ok) return sqlite3_bind_int64(stmt, index, i);
        break;
    }
    case ParamType::Float:
    case ParamType::Currency: {
        // Text is read with a decimal point whatever the locale, so "12.5" is accepted and "12,5"
        // is refused.
        const double d = v.toDouble(&ok);
        if (ok) return bindDouble(stmt, index, d);
        break;
    }
    // A number given for a string parameter goes in as its text, so 7 is bound as "7".
    case ParamType::String: return bindText(stmt, index, v.toString().toUtf8());
    case ParamType::DateTime:
        if (type == QMetaType::QDate || type == QMetaType::QDateTime) return bindText(stmt, index, storedText(v));
        if (type == QMetaType::QString) {
            if (auto text = dateFromText(v.toString())) return bindText(stmt, index, *text);
        }
        // A number is not taken as a date: only dates, date-times and text that dateFromText can
        // read are accepted.
        ok = false;
        break;
    case ParamType::Blob: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case ParamType::Unknown:
        switch (type) {
        case QMetaType::Bool: return sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar: return sqlite3_bind_int64(stmt, index, v.toLongLong());
        case QMetaType::ULongLong: {
            const qulonglong u = v.toULongLong();
            // SQLite integers are signed 64-bit. From 9223372036854775808 up the value no longer
            // fits and goes in as a double, at the price of its last digits.
            if (u <= qulonglong(std::numeric_limits<qint64>::max())) return sqlite3_bind_int64(stmt, index, qint64(u));
            return sqlite3_bind_double(stmt, index, double(u));
        }
        case QMetaType::Double:
        case QMetaType::Float: return bindDouble(stmt, index, v.toDouble());
        case QMetaType::QDate:
        case QMetaType::QDateTime: return bindText(stmt, index, storedText(v));
        case QMetaType::QString: return bindText(stmt, index, v.toString().toUtf8());
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        default: ok = false; break;
        }
        break;
    }
    *problem = QStringLiteral("O valor do parâmetro '%1' (%2) não pode ser usado como %3.")
                   .arg(p.name, v.toString(),
                        p.type == ParamType::DateTime ? QStringLiteral("data")
                        : p.type == ParamType::Unknown ? QString::fromLatin1(v.typeName())
                                                       : QStringLiteral("número"));
    return SQLITE_MISMATCH;
}

[[noreturn]] void stepFailure(sqlite3_stmt *stmt, const QString &statement)
{
    // The handle comes from the statement, and its error state is that of the latest call, so this
    // must be called right after the failed step.
    sqlite3 *db = sqlite3_db_handle(stmt);
    throw DbError(sqliteErrorMessage(db), statement, sqlite3_extended_errcode(db));
}

// Date-times by stored value: a report's dates repeat (a production day, a slaughter day), so each
// distinct value is built once and shared.
class DateTimeCache {
public:
    QDateTime get(const OraDate &d)
    {
        // Seconds within a day stay below 86400, so each day and time has its own key: midnight of
        // Julian day 2460000 gives 212544000000, and one second later gives 212544000001.
        const qint64 key = d.date.toJulianDay() * 86400 + d.seconds;
        auto it = m_values.constFind(key);
        if (it != m_values.constEnd()) return *it;
        // Emptying the whole cache bounds its memory. Rows filled earlier hold their own QDateTime
        // values and are not affected.
        if (m_values.size() >= 200000) m_values.clear();
        return *m_values.insert(key, d.toDateTime());
    }

private:
    QHash<qint64, QDateTime> m_values;
};

// A column whose type comes from its values, decided once every row is read.
struct ValueKinds {
    // Storage classes seen among a column's non-null values; several can be set at once. allDates
    // starts true and is only cleared by a text that is not a date, so it means something only
    // when text is set.
    bool integer = false, real = false, text = false, blob = false;
    bool allDates = true;
};

FieldType typeFromValues(const ValueKinds &k)
{
    // The order settles mixed columns by the widest kind. 1 and 2.5 give Double, 1 and 'A' give
    // String, and date texts next to a number also give String. One blob makes the whole column
    // Blob.
    if (k.blob) return FieldType::Blob;
    if (k.text) return (k.allDates && !k.integer && !k.real) ? FieldType::DateTime : FieldType::String;
    if (k.real) return FieldType::Double;
    if (k.integer) return FieldType::Int64;
    return FieldType::String;  // only NULLs
}

// Second pass over a column typed from its values: brings the raw values that readRows collected
// to the single type chosen for all of them.
QVariant convertRaw(const QVariant &raw, FieldType type, DateTimeCache &dates)
{
    if (raw.isNull()) return {};
    switch (type) {
    case FieldType::Double: return raw.toDouble();
    case FieldType::Int64: return raw.toLongLong();
    // Text or numbers that share a column with blobs become the bytes of their text, so 1 turns
    // into the byte of "1".
    case FieldType::Blob: return raw.metaType().id() == QMetaType::QByteArray ? raw : QVariant(raw.toString().toUtf8());
    case FieldType::DateTime: {
        const QByteArray t = raw.toString().toLatin1();
        // Dereferenced without a test because the column is DateTime only if the same parse
        // already succeeded on each of its texts in readRows.
        return dates.get(*parseStoredDate(t.constData(), int(t.size())));
    }
    default:
        // Numbers in a column that ended up as String are written by oracleNumberText, as readRows
        // does for columns declared as text.
        if (raw.metaType().id() == QMetaType::Double) return oracleNumberText(raw.toDouble());
        if (raw.metaType().id() == QMetaType::LongLong) return oracleNumberText(raw.toLongLong());
        return raw.toString();
    }
}

}  // namespace

QString sqliteErrorMessage(sqlite3 *db)
{
    // An extension's access check refused an object: Oracle does not tell it from a missing one.
    if (sqlite3_errcode(db) == SQLITE_AUTH) return QStringLiteral("ORA-00942: table or view does not exist");
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    // A message that already starts with an Oracle-style code goes out unchanged, so that the code
    // stays at the front.
    if (message.startsWith(QLatin1String("ORA-")) || message.startsWith(QLatin1String("PLS-"))) return message;
    return QStringLiteral("Erro no banco de dados embutido: %1").arg(message);
}

bool bindsAsNumber(const Param &p)
{
    // Gives the answer that bindValue's conversions would lead to, without binding anything, so a
    // type added there needs the same change here. The text "12" counts as a number when declared
    // Integer but not when undeclared, and a null counts as none, since it is bound as NULL.
    if (isNullValue(p.value)) return false;
    switch (p.type) {
    case ParamType::Integer:
    case ParamType::Float:
    case ParamType::Currency: return true;
    case ParamType::Unknown: break;
    default: return false;
    }
    switch (p.value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

void bindParameters(sqlite3_stmt *stmt, const QStringList &names, const ParamList &params, const QString &statement,
                    const QByteArray &clock)
{
    // The name at index k is bound to SQLite's parameter k + 1, so names must follow the
    // statement's parameter numbering. Entries of params that no name asks for are ignored.
    for (int k = 0; k < names.size(); ++k) {
        // The clock text comes from the caller and is taken before the lookup, so an entry of that
        // name in params has no effect.
        if (names[k] == kClockParameter) {
            sqlite3_bind_text(stmt, k + 1, clock.constData(), int(clock.size()), SQLITE_TRANSIENT);
            continue;
        }
        // Names match without regard to case, and the first match wins if params holds a name
        // twice.
        const auto it = std::find_if(params.begin(), params.end(), [&](const Param &p) {
            return p.name.compare(names[k], Qt::CaseInsensitive) == 0;
        });
        if (it == params.end())
            throw DbError(QStringLiteral("Parâmetro '%1' não informado.").arg(names[k]), statement);
        QString problem;
        const int rc = bindValue(stmt, k + 1, *it, &problem);
        if (rc != SQLITE_OK) {
            // An empty problem means that the conversion worked and SQLite itself refused the
            // binding, so its message is used.
            if (problem.isEmpty()) problem = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
            throw DbError(problem, statement, rc);
        }
    }
}

// Builds a column's description from the type written in its table definition. NUMBER(10,2) gives
// FmtBcd with precision 10 and scale 2, NUMBER(5) gives Bcd with scale 0, a bare NUMBER gives
// Double, and VARCHAR2(20 CHAR) gives String with precision 20.
Column declaredColumn(const QString &name, const char *declaredType)
{
    Column c;
    c.name = name;
    // SQLite reports no declared type for an expression such as count(*). The type then stays as
    // Column starts it, as it does for a declaration that none of the branches below recognises;
    // readRows takes Unknown as a type to be found from the values.
    if (!declaredType) return c;
    const QString decl = QString::fromLatin1(declaredType).trimmed().toUpper();
    const int open = int(decl.indexOf(QLatin1Char('(')));
    // Only the words before the parenthesis name the type, so TIMESTAMP(6) WITH TIME ZONE is
    // matched as TIMESTAMP. Runs of spaces are reduced to one.
    const QString base = (open < 0 ? decl : decl.left(open)).simplified();
    QList<int> args;
    if (open >= 0) {
        const int close = int(decl.indexOf(QLatin1Char(')'), open));
        for (const QString &a : decl.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
            bool ok = false;
            const int v = a.trimmed().split(QLatin1Char(' ')).first().toInt(&ok);  // "20 CHAR" -> 20
            // An argument that is not a number keeps its place as 0, so NUMBER(*,2) still finds
            // its scale in second position.
            args.append(ok ? v : 0);
        }
    }
    if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL") ||
        base == QLatin1String("DEC")) {
        if (args.isEmpty()) {
            c.type = FieldType::Double;
        } else {
            c.precision = args.value(0);
            // value() gives 0 for a missing argument, which is how NUMBER(5) gets scale 0.
            c.scale = args.value(1);
            c.type = c.scale > 0 ? FieldType::FmtBcd : FieldType::Bcd;
        }
    } else if (base.contains(QLatin1String("INT"))) {
        c.type = FieldType::Int64;
    } else if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base.startsWith(QLatin1String("DOUBLE")) ||
               base.startsWith(QLatin1String("BINARY_"))) {
        c.type = FieldType::Double;
    } else if (base == QLatin1String("DATE") || base.startsWith(QLatin1String("TIMESTAMP")) ||
               base == QLatin1String("DATETIME")) {
        c.type = FieldType::DateTime;
    } else if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT")) ||
               base.contains(QLatin1String("CLOB")) || base == QLatin1String("LONG")) {
        c.type = FieldType::String;
        c.precision = args.value(0);
    } else if (base == QLatin1String("BLOB") || base.contains(QLatin1String("RAW"))) {
        // LONG RAW gets here because the text branch accepts LONG only when it is the whole name.
        c.type = FieldType::Blob;
    }
    return c;
}

ResultSet readRows(sqlite3_stmt *stmt, const QSet<QString> &quotedNames, const QString &statement)
{
    ResultSet result;
    // The columns are read after the first step: a statement prepared before a change of the schema is
    // prepared again there, and may come back with other columns.
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) stepFailure(stmt, statement);
    const int count = sqlite3_column_count(stmt);
    // Marks the columns whose declaration gave no type. Their values are kept raw during the loop,
    // with what was seen noted in kinds, and are converted after the last row.
    QList<bool> fromValues(count, false);
    QList<ValueKinds> kinds(count);
    DateTimeCache dates;
    for (int c = 0; c < count; ++c) {
        QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        // SQLite returns the name as it was written, so names are put in upper case as Oracle does
        // for unquoted ones. Those in quotedNames keep their case, and the lookup itself is
        // case-sensitive.
        if (!quotedNames.contains(name)) name = name.toUpper();
        Column column = declaredColumn(name, sqlite3_column_decltype(stmt, c));
        fromValues[c] = column.type == FieldType::Unknown;
        result.columns.append(column);
    }
    // Throws on each call, so the lines after a call may dereference the parsed value without
    // another test.
    auto badValue = [&](int c, const QString &value) {
        throw DbError(QStringLiteral("Valor inválido na coluna %1: '%2'.").arg(result.columns[c].name, value), statement);
    };
    // Starts from the row that the first step already fetched. Without rows, rc is SQLITE_DONE and
    // the body is skipped, but the result still has its columns.
    for (; rc != SQLITE_DONE; rc = sqlite3_step(stmt)) {
        if (rc != SQLITE_ROW) stepFailure(stmt, statement);
        QList<QVariant> row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            // Asked before any text or byte call, because those may convert the value, after which
            // SQLite no longer defines its type.
            const int storage = sqlite3_column_type(stmt, c);
            if (storage == SQLITE_NULL) {
                row.append(QVariant());
                continue;
            }
            const char *text = storage == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)) : nullptr;
            // Asked only of text and blobs: for a number SQLite would write it out as text to count.
            const int bytes = storage == SQLITE_TEXT || storage == SQLITE_BLOB ? sqlite3_column_bytes(stmt, c) : 0;
            if (storage == SQLITE_TEXT && bytes == 0) {  // Oracle: the empty string is NULL
                row.append(QVariant());
                continue;
            }
            if (fromValues[c]) {
                ValueKinds &k = kinds[c];
                switch (storage) {
                case SQLITE_INTEGER: k.integer = true; row.append(qlonglong(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: k.real = true; row.append(sqlite3_column_double(stmt, c)); break;
                case SQLITE_TEXT:
                    k.text = true;
                    // The first text that is not a date settles the matter for the column, and
                    // later rows skip the parse. The exact length is required first, so a shorter
                    // date text leaves the column as String.
                    if (k.allDates && !(bytes == kStoredDateLength && parseStoredDate(text, bytes))) k.allDates = false;
                    row.append(QString::fromUtf8(text, bytes));
                    break;
                default:
                    k.blob = true;
                    row.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)), bytes));
                    break;
                }
                continue;
            }
            switch (result.columns[c].type) {
            case FieldType::Bcd:
            case FieldType::FmtBcd:
            case FieldType::Double:
                if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
                    // Whole numbers are read as doubles too, so the values of a numeric column
                    // have one type from row to row.
                    row.append(sqlite3_column_double(stmt, c));
                } else {
                    const auto d = parseOracleNumber(QString::fromUtf8(text, bytes));
                    if (!d) badValue(c, QString::fromUtf8(text, bytes));
                    row.append(*d);
                }
                break;
            case FieldType::Int64:
                if (storage == SQLITE_INTEGER) {
                    row.append(qlonglong(sqlite3_column_int64(stmt, c)));
                } else {
                    // Text that is not a number becomes NAN, so one test below catches it. "42"
                    // comes out as the integer 42 and a stored 2.5 stays the double 2.5.
                    const double d = storage == SQLITE_FLOAT ? sqlite3_column_double(stmt, c)
                                                             : parseOracleNumber(QString::fromUtf8(text, bytes)).value_or(NAN);
                    if (std::isnan(d)) badValue(c, QString::fromUtf8(text, bytes));
                    // A fraction in an integer column is kept, not cut.
                    row.append(d == std::trunc(d) && std::fabs(d) < 9e18 ? QVariant(qlonglong(d)) : QVariant(d));
                }
                break;
            case FieldType::DateTime: {
                // Only text can be a date here. An integer 20240305 in a DATE column leaves date
                // empty and is reported as invalid, with SQLite writing the number out as text for
                // the message.
                const auto date = text ? parseStoredDate(text, bytes, true) : std::nullopt;
                if (!date) badValue(c, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
                row.append(dates.get(*date));
                break;
            }
            case FieldType::Blob:
                row.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)), bytes));
                break;
            default:  // String
                // A column declared as text may still hold numbers, which are turned into text so
                // that the column gives strings throughout.
                if (storage == SQLITE_INTEGER) row.append(oracleNumberText(qint64(sqlite3_column_int64(stmt, c))));
                else if (storage == SQLITE_FLOAT) row.append(oracleNumberText(sqlite3_column_double(stmt, c)));
                else row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)), bytes));
                break;
            }
        }
        result.rows.append(std::move(row));
    }
    // Runs after the last row because one late value can change the type: 1, 2 and 'A' make the
    // column String, and the first two are rewritten as "1" and "2". A column of NULLs alone, or
    // of a result without rows, becomes String.
    for (int c = 0; c < count; ++c) {
        if (!fromValues[c]) continue;
        const FieldType type = typeFromValues(kinds[c]);
        result.columns[c].type = type;
        for (auto &row : result.rows) row[c] = convertRaw(row[c], type, dates);
    }
    return result;
}

}  // namespace platform::db::embedded
