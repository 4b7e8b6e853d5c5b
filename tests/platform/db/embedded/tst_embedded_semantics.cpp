// Oracle semantics the embedded engine must mirror, one expression per row, each evaluated by the
// real engine as "SELECT <expression> FROM DUAL". The expected values are what Oracle returns.
#include "SchemaFolderFixture.h"
#include "platform/db/embedded/EmbeddedEngine.h"

#include <QTest>
#include <memory>

using namespace platform::db;

namespace {
// Builds the expected value of a date row. The time defaults to midnight, which is what an Oracle
// DATE holds when no time is given.
QDateTime at(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mi, ss));
}
// An invalid QVariant marks a row whose result must be NULL; values() then checks nothing but
// that.
const QVariant null;
}  // namespace

// One engine over one temporary schema serves all the tests. The rows are SQL fragments: values()
// and errors() place them in a SELECT from DUAL, inAList() in the WHERE clause of a query on table
// W. The expected results of the list tests depend on the rows inserted in initTestCase().
class tst_EmbeddedSemantics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The schema has to be in the folder before the engine is created on it. W's NULL row and
        // the NULL in list 1 are what set a NULL condition apart from a false one.
        m_folder.createSchema(QStringLiteral("ZELTA_PCP"),
                              {QStringLiteral("CREATE TABLE T (X NUMBER(10))"),
                               // a table of values and lists of keys: 1 holds 1 and NULL, 2 holds 2
                               QStringLiteral("CREATE TABLE W (X NUMBER(10))"),
                               QStringLiteral("INSERT INTO W VALUES (1), (2), (3), (NULL)"),
                               QStringLiteral("CREATE TABLE L (K NUMBER(10), N NUMBER)"),
                               QStringLiteral("INSERT INTO L VALUES (1, 1), (1, NULL), (2, 2)")});
        // The user name is given in lower case, and the USER row expects it back in upper case.
        m_engine = std::make_unique<EmbeddedEngine>(m_folder.path(), QStringLiteral("zelta_admin"), QString());
    }

    void values_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // The expression is also the row's name, so a failure shows the SQL at once. The C++ type
        // of the expected value matters: 1LL asks for an integer, 1.0 for a double.
        auto row = [](const char *expression, const QVariant &expected) {
            QTest::newRow(expression) << QString::fromUtf8(expression) << expected;
        };
        // Two text literals compare blank-padded: trailing blanks do not count, leading ones do.
        row("CASE WHEN 'a ' = 'a' THEN 1 ELSE 0 END", 1LL);
        row("CASE WHEN 'a' = 'a   ' THEN 1 ELSE 0 END", 1LL);
        row("CASE WHEN ' a' = 'a' THEN 1 ELSE 0 END", 0LL);
        row("CASE WHEN '  ' = ' ' THEN 1 ELSE 0 END", 1LL);
        // After padding the two are equal, so neither is less than the other.
        row("CASE WHEN 'a ' < 'a' THEN 1 ELSE 0 END", 0LL);
        // Padding applies to comparing only; the blanks still count in the length.
        row("LENGTH('a  ')", 3LL);
        // The empty string is NULL, NULL inside || is skipped.
        row("CASE WHEN '' IS NULL THEN 1 ELSE 0 END", 1LL);
        row("'a' || NULL", QStringLiteral("a"));
        row("NULL || 'b'", QStringLiteral("b"));
        row("NULL || NULL", null);
        row("'a' || '' || 'b'", QStringLiteral("ab"));
        row("'' || ''", null);
        row("'n=' || 5", QStringLiteral("n=5"));
        // A number joined to text is written Oracle's way, without the zero before the point; 2.0
        // below loses its decimals.
        row("'v=' || 0.5", QStringLiteral("v=.5"));
        row("'v=' || 2.0", QStringLiteral("v=2"));
        // || ranks with + and -, below * and /, left to right.
        row("'x' || 2 * 3", QStringLiteral("x6"));
        // 1 + 2 is computed first, and its 3 is joined to 'x'.
        row("1 + 2 || 'x'", QStringLiteral("3x"));
        // From the left: '1' || 2 gives '12', which + turns back into a number, and 12 + 3 is 15.
        row("'1' || 2 + 3", 15LL);
        row("10 - 2 - 3", 5LL);
        row("2 + 3 * 4", 14LL);
        row("(2 + 3) * 4", 20LL);
        row("- 2 + 5", 3LL);
        row("2 - -3", 5LL);
        // Division is decimal; a NULL divisor gives NULL.
        row("7 / 2", 3.5);
        // Integer division would make 1 / 4 zero and the result 0.
        row("1 / 4 * 2", 0.5);
        row("10 / NULL", null);
        // DECODE matches NULL with NULL and compares numbers as numbers.
        row("DECODE(NULL, NULL, 'null', 'other')", QStringLiteral("null"));
        row("DECODE(2, 1, 'one', 2, 'two', 'other')", QStringLiteral("two"));
        // No search value matches and there is no default, so the result is NULL.
        row("DECODE(3, 1, 'one', 2, 'two')", null);
        // As texts, 0.0 and 0 would differ.
        row("DECODE(0.0, 0, 'zero', 'other')", QStringLiteral("zero"));
        row("DECODE('', NULL, 'empty is null')", QStringLiteral("empty is null"));
        // DECODE and CASE evaluate only the branch they return.
        row("DECODE(0, 0, 0, 1/0)", 0LL);
        // The search value 0 does not match 1, so its result 1/0 must not run. The DECODE(1, 1,
        // 1/0, 5) row in errors_data() is the counterpart, where the failing branch is the chosen
        // one.
        row("DECODE(1, 0, 1/0, 5)", 5LL);
        row("DECODE(1, 1, 'a', 2, 1/0)", QStringLiteral("a"));
        row("CASE WHEN 1 = 1 THEN 0 ELSE 1/0 END", 0LL);
        row("CASE 2 WHEN 2 THEN 'b' ELSE TO_CHAR(1/0) END", QStringLiteral("b"));
        // DECODE compares as the type of its first search value and returns the type of its first result.
        row("DECODE(1234, 0, '01234', 1234)", QStringLiteral("1234"));
        // The first result, 5, is a number, so the default '7' comes back as the number 7.
        row("DECODE(2, 1, 5, '7')", 7LL);
        row("DECODE(2, 1, NULL, 7)", 7LL);
        // The first search value is text, so 1234 is compared as '1234', which is not '01234', and
        // the default is returned. With the number 1234 as the search value in the next row,
        // '01234' is converted and matches.
        row("DECODE(1234, '01234', 'text', 'number')", QStringLiteral("number"));
        row("DECODE('01234', 1234, 'number', 'text')", QStringLiteral("number"));
        // Text compared with a number is converted to a number.
        row("CASE WHEN '01234' = 1234 THEN 1 ELSE 0 END", 1LL);
        // Blanks around the digits are ignored in the conversion.
        row("CASE WHEN 1234.0 = ' 01234 ' THEN 1 ELSE 0 END", 1LL);
        // Both sides are text, so nothing is converted and the leading zero counts.
        row("CASE WHEN '01234' = '1234' THEN 1 ELSE 0 END", 0LL);
        row("CASE WHEN '9' < 10 THEN 1 ELSE 0 END", 1LL);
        // As text, '9' sorts after the '1' of '10'; in the row above, 9 < 10 is compared as
        // numbers.
        row("CASE WHEN '9' < '10' THEN 1 ELSE 0 END", 0LL);
        row("NVL(NULL, 'b')", QStringLiteral("b"));
        row("NVL('', 'b')", QStringLiteral("b"));
        row("NVL('a', 'b')", QStringLiteral("a"));
        row("NVL2(NULL, 'a', 'b')", QStringLiteral("b"));
        // Every letter changes case, accented ones included.
        row("UPPER('ação é ü')", QStringLiteral("AÇÃO É Ü"));
        row("LOWER('ÁÉÍÓÚ ÇÃ')", QStringLiteral("áéíóú çã"));
        row("UPPER(NULL)", null);
        // A number is turned into text first, so the result is a string.
        row("UPPER(12.5)", QStringLiteral("12.5"));
        row("INITCAP('são PAULO')", QStringLiteral("São Paulo"));
        // LIKE tells letter case apart; ESCAPE works.
        row("CASE WHEN 'Abc' LIKE 'a%' THEN 1 ELSE 0 END", 0LL);
        row("CASE WHEN 'Abc' LIKE 'A%' THEN 1 ELSE 0 END", 1LL);
        row("CASE WHEN 'Ábc' LIKE 'á%' THEN 1 ELSE 0 END", 0LL);
        // The underscore stands for one character, not one byte: Á takes two bytes in UTF-8.
        row("CASE WHEN 'Ábc' LIKE '_bc' THEN 1 ELSE 0 END", 1LL);
        // The doubled backslash is C++ spelling; the SQL holds one. The escaped % matches only a
        // percent sign, so '10%' passes and '100' in the next row does not.
        row("CASE WHEN '10%' LIKE '10\\%' ESCAPE '\\' THEN 1 ELSE 0 END", 1LL);
        row("CASE WHEN '100' LIKE '10\\%' ESCAPE '\\' THEN 1 ELSE 0 END", 0LL);
        row("CASE WHEN 'abc' LIKE 'a\\_c' ESCAPE '\\' THEN 1 ELSE 0 END", 0LL);
        row("CASE WHEN 'a_c' LIKE 'a\\_c' ESCAPE '\\' THEN 1 ELSE 0 END", 1LL);
        // TRUNC and ROUND of dates and numbers.
        row("TRUNC(TO_DATE('05/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'))", at(2024, 3, 5));
        row("TRUNC(TO_DATE('25/03/2024', 'DD/MM/YYYY'), 'MM')", at(2024, 3, 1));
        row("TRUNC(TO_DATE('25/08/2024', 'DD/MM/YYYY'), 'YYYY')", at(2024, 1, 1));
        // The hour is kept while minutes and seconds become zero.
        row("TRUNC(TO_DATE('05/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'), 'HH24')", at(2024, 3, 5, 13));
        // TRUNC cuts toward zero; rounding down would give -2.
        row("TRUNC(-1.7)", -1.0);
        row("TRUNC(1.789, 2)", 1.78);
        // A negative count of places clears digits left of the point: 1234 becomes 1200.
        row("TRUNC(1234, -2)", 1200LL);
        row("ROUND(12.345, 2)", 12.35);
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. The decimal value is what must be rounded.
        row("ROUND(1.005, 2)", 1.01);
        row("ROUND(2.5)", 3.0);
        // Halves go away from zero, on the negative side too.
        row("ROUND(-2.5)", -3.0);
        row("ROUND(5, -1)", 10LL);
        // Noon is already half a day, so the date moves to the next day.
        row("ROUND(TO_DATE('05/03/2024 12:00:00', 'DD/MM/YYYY HH24:MI:SS'))", at(2024, 3, 6));
        // TO_CHAR with the number and date formats our SQL uses.
        row("TO_CHAR(12.345, 'fm90.90')", QStringLiteral("12.35"));
        row("TO_CHAR(5, 'fm90.90')", QStringLiteral("5.00"));
        row("TO_CHAR(0, 'fm90.90')", QStringLiteral("0.00"));
        // 100 needs three digits before the point and the format has two. The result is then
        // filled with #, one for each of the five format characters and one for the sign.
        row("TO_CHAR(100, 'fm90.90')", QStringLiteral("######"));
        // Rounding comes before the width test: 99.999 becomes 100.00, which no longer fits.
        row("TO_CHAR(99.999, 'fm90.90')", QStringLiteral("######"));
        row("TO_CHAR(-5, 'fm90.90')", QStringLiteral("-5.00"));
        // Without FM the text is padded to the format's width plus a place for the sign: 10 + 1 =
        // 11 characters here.
        row("TO_CHAR(1234.5, '999G999D99')", QStringLiteral("   1,234.50"));
        row("TO_CHAR(-5, '999')", QStringLiteral("  -5"));
        row("TO_CHAR(0, '999')", QStringLiteral("   0"));
        // With FM the unused 9s after the point vanish, but the point itself stays.
        row("TO_CHAR(1, 'FM99.99')", QStringLiteral("1."));
        // $: a dollar sign right before the first digit, after the sign.
        row("TO_CHAR(1234.5, '$9,999.99')", QStringLiteral(" $1,234.50"));
        row("TO_CHAR(-1234.5, '$9,999.99')", QStringLiteral("-$1,234.50"));
        row("TO_CHAR(1234.5, 'FM$9,999.00')", QStringLiteral("$1,234.50"));
        // The width is three digits, the dollar sign and the sign place, so 5 gets three blanks in
        // front of $5.
        row("TO_CHAR(5, '$999')", QStringLiteral("   $5"));
        row("TO_CHAR(12345, '$999')", QStringLiteral("#####"));
        row("TO_NUMBER('$1,234.50', '$9,999.99')", 1234.5);
        row("TO_CHAR(7, 'FM00')", QStringLiteral("07"));
        row("TO_CHAR(0.5)", QStringLiteral(".5"));
        // A number without a format: Oracle writes the NUMBER it holds, up to 40 significant digits.
        // Here a NUMBER is a double written with 15 significant digits: every value of up to 15 digits
        // (every column the ERP keeps) and sums such as 0.1 + 0.2 come out as Oracle writes them; a
        // quotient with more digits does not (expected failures, see values()).
        row("TO_CHAR(1234567.891)", QStringLiteral("1234567.891"));
        row("TO_CHAR(-0.5)", QStringLiteral("-.5"));
        // The double sum is 0.30000000000000004; written with 15 significant digits it is .3.
        row("TO_CHAR(0.1 + 0.2)", QStringLiteral(".3"));
        row("TO_CHAR(123456789012345)", QStringLiteral("123456789012345"));
        row("TO_CHAR(1/3)", QStringLiteral(".3333333333333333333333333333333333333333"));
        row("TO_CHAR(1234567890.123456789)", QStringLiteral("1234567890.123456789"));
        row("TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'ddmmyy')", QStringLiteral("050324"));
        row("TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
            QStringLiteral("05/03/2024 14:07:09"));
        // Month names are written in Portuguese. The fm removes the zero of 05 and the blanks that
        // would pad the month's name, and quoted text is copied as it stands.
        row("TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'fmDD \"de\" Month \"de\" YYYY')",
            QStringLiteral("5 de Março de 2024"));
        row("TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'DY')", QStringLiteral("TER"));
        // Without a format, a date is written as DD/MM/YYYY and its time is left out.
        row("TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'))", QStringLiteral("05/03/2024"));
        // HH counts to twelve, so 18:30 is written as 06:30 with PM.
        row("TO_CHAR(TO_DATE('05/03/2024 18:30', 'DD/MM/YYYY HH24:MI'), 'HH:MI AM')", QStringLiteral("06:30 PM"));
        // SUBSTR, INSTR, LENGTH count characters; out-of-range gives NULL.
        row("SUBSTR('abcdef', 0, 2)", QStringLiteral("ab"));
        // Start 1 gives the same as start 0 in the row above: Oracle treats 0 as the first
        // character.
        row("SUBSTR('abcdef', 1, 2)", QStringLiteral("ab"));
        row("SUBSTR('abcdef', -2)", QStringLiteral("ef"));
        row("SUBSTR('abcdef', -2, 1)", QStringLiteral("e"));
        row("SUBSTR('abc', 5)", null);
        // Five back from the end of three characters is before the text, so the result is NULL and
        // not the whole text.
        row("SUBSTR('abc', -5)", null);
        row("SUBSTR('abc', 2, 0)", null);
        row("SUBSTR('abc', 2, -1)", null);
        row("SUBSTR('ação', 2, 2)", QStringLiteral("çã"));
        // Fractions are cut, not rounded: start 2 and length 2 give 'bc'.
        row("SUBSTR('abcdef', 2.9, 2.9)", QStringLiteral("bc"));
        row("SUBSTR(12345, 2, 3)", QStringLiteral("234"));
        row("INSTR('abcabc', 'b')", 2LL);
        // The search starts at the third character, but the position returned still counts from
        // the start of the text.
        row("INSTR('abcabc', 'b', 3)", 5LL);
        row("INSTR('abcabc', 'b', 1, 2)", 5LL);
        // A negative start searches backwards from the end, so the last 'b', at 5, comes first and
        // the one at 2 is the second occurrence in the next row.
        row("INSTR('abcabc', 'b', -1)", 5LL);
        row("INSTR('abcabc', 'b', -1, 2)", 2LL);
        // Not found is 0, not NULL.
        row("INSTR('abc', 'z')", 0LL);
        row("INSTR('ação', 'ã')", 3LL);
        row("LENGTH('ação')", 4LL);
        row("LENGTH('')", null);
        row("LENGTH(12.5)", 4LL);
        row("LPAD('7', 2, '0')", QStringLiteral("07"));
        row("LPAD(7, 3, '0')", QStringLiteral("007"));
        // A text longer than the length asked for is cut, and its left part is kept.
        row("LPAD('abc', 2)", QStringLiteral("ab"));
        // The padding repeats 'ab' and is cut to the three characters needed, 'aba'.
        row("LPAD('x', 4, 'ab')", QStringLiteral("abax"));
        row("LPAD('x', 0)", null);
        row("RPAD('x', 3, '.')", QStringLiteral("x.."));
        row("TRIM('  a  ')", QStringLiteral("a"));
        // Nothing is left after trimming, and an empty text is NULL.
        row("TRIM('   ')", null);
        row("LTRIM('xxa', 'x')", QStringLiteral("a"));
        row("RTRIM('a  ')", QStringLiteral("a"));
        // TRIM with a side and a character.
        row("TRIM(LEADING '0' FROM '00120')", QStringLiteral("120"));
        row("TRIM(TRAILING 'x' FROM 'axxx')", QStringLiteral("a"));
        row("TRIM(BOTH '*' FROM '**a*b**')", QStringLiteral("a*b"));
        row("TRIM('*' FROM '**a**')", QStringLiteral("a"));
        row("TRIM(LEADING FROM '  a  ')", QStringLiteral("a  "));
        row("TRIM(BOTH FROM '  a  ')", QStringLiteral("a"));
        row("TRIM(LEADING 'x' FROM 'xxx')", null);
        row("TRIM('x' FROM NULL)", null);
        // Both operands may be expressions: 'a' is trimmed from the front of 'aaba', and the later
        // 'a' stays.
        row("TRIM(LEADING SUBSTR('ab', 1, 1) FROM 'aab' || 'a')", QStringLiteral("ba"));
        row("TRIM(TRAILING '0' FROM '1.500')", QStringLiteral("1.5"));
        row("REPLACE('abc', 'b')", QStringLiteral("ac"));
        row("REPLACE('abc', 'b', 'XY')", QStringLiteral("aXYc"));
        row("REPLACE('b', 'b')", null);
        row("MOD(7, 3)", 1LL);
        // The result takes the sign of the dividend: -7 is -2 * 3 - 1.
        row("MOD(-7, 3)", -1LL);
        // Unlike division, MOD by zero is no error and returns the dividend.
        row("MOD(7, 0)", 7LL);
        row("MOD(7.5, 2)", 1.5);
        row("GREATEST(1, 3, 2)", 3LL);
        row("GREATEST(1, NULL)", null);
        row("LEAST('b', 'a', 'c')", QStringLiteral("a"));
        row("CEIL(1.2)", 2LL);
        row("FLOOR(-1.2)", -2LL);
        row("TO_NUMBER('12.5')", 12.5);
        row("TO_NUMBER('  42 ')", 42LL);
        row("TO_DATE('2024-03-05', 'YYYY-MM-DD')", at(2024, 3, 5));
        // Without FX, single digits are accepted for DD and MM, and RR reads 24 as 2024.
        row("TO_DATE('5/3/24', 'DD/MM/RR')", at(2024, 3, 5));
        row("TO_DATE('05 MAR 2024', 'DD MON YYYY')", at(2024, 3, 5));
        // Without FX, other punctuation and a month's name for MM are read; with FX the text matches
        // exactly (FM lets a number be shorter).
        row("TO_DATE('15/JAN/1998', 'DD-MON-YYYY')", at(1998, 1, 15));
        row("TO_DATE('15-JAN-1998', 'DD-MM-YYYY')", at(1998, 1, 15));
        // English month names are read here although TO_CHAR writes Portuguese ones. The P.M.
        // turns 10:30 into 22:30, and its dots are part of the element.
        row("TO_DATE('15-JANUARY-1998 10:30 P.M.', 'DD-MM-YYYY HH:MI A.M.')", at(1998, 1, 15, 22, 30));
        row("TO_DATE('15-JAN-1998', 'FXDD-MON-YYYY')", at(1998, 1, 15));
        row("TO_DATE('5-JAN-1998', 'FXfmDD-MON-YYYY')", at(1998, 1, 5));
        row("DATE '2024-03-05'", at(2024, 3, 5));
        // Date arithmetic counts days.
        row("TO_DATE('05/03/2024', 'DD/MM/YYYY') + 1", at(2024, 3, 6));
        row("1 + TO_DATE('29/02/2024', 'DD/MM/YYYY')", at(2024, 3, 1));
        // Half a day before midnight of the 5th is noon of the 4th.
        row("TO_DATE('05/03/2024', 'DD/MM/YYYY') - 0.5", at(2024, 3, 4, 12));
        row("TO_DATE('05/03/2024', 'DD/MM/YYYY') - TO_DATE('01/03/2024', 'DD/MM/YYYY')", 4.0);
        // February has no 31st, so the day becomes the last of the month.
        row("ADD_MONTHS(TO_DATE('31/01/2024', 'DD/MM/YYYY'), 1)", at(2024, 2, 29));
        row("ADD_MONTHS(TO_DATE('29/02/2024', 'DD/MM/YYYY'), 12)", at(2025, 2, 28));
        row("LAST_DAY(TO_DATE('10/02/2023', 'DD/MM/YYYY'))", at(2023, 2, 28));
        // TH, SP and SPTH/THSP on a number of a date: always English, in the element's letter case.
        row("TO_CHAR(DATE '2024-03-03', 'DDTH')", QStringLiteral("03RD"));
        row("TO_CHAR(DATE '2024-03-03', 'fmDDTH')", QStringLiteral("3RD"));
        // 11 takes TH although it ends in 1; 22 in the next row follows its last digit.
        row("TO_CHAR(DATE '2024-03-11', 'DDTH')", QStringLiteral("11TH"));
        row("TO_CHAR(DATE '2024-03-22', 'ddth')", QStringLiteral("22nd"));
        row("TO_CHAR(DATE '2024-03-03', 'DDSP')", QStringLiteral("THREE"));
        row("TO_CHAR(DATE '2024-03-03', 'DDSPTH')", QStringLiteral("THIRD"));
        // The capital first letter of the element gives each word a capital.
        row("TO_CHAR(DATE '2024-03-21', 'Ddthsp')", QStringLiteral("Twenty-First"));
        row("TO_CHAR(DATE '2024-12-01', 'MMSPTH')", QStringLiteral("TWELFTH"));
        row("TO_CHAR(DATE '2024-03-30', 'DDSPTH')", QStringLiteral("THIRTIETH"));
        row("TO_CHAR(DATE '2024-03-05', 'YYYYSP')", QStringLiteral("TWO THOUSAND TWENTY-FOUR"));
        row("TO_CHAR(DATE '1999-03-05', 'YYYYSP')", QStringLiteral("ONE THOUSAND NINE HUNDRED NINETY-NINE"));
        row("TO_CHAR(DATE '2024-03-05', '\"the\" DDTH \"of\" MM')", QStringLiteral("the 05TH of 03"));
        // MONTHS_BETWEEN: whole months for the same day or two month ends, else a 31-day month with
        // the times of day.
        row("MONTHS_BETWEEN(TO_DATE('02-02-1995', 'MM-DD-YYYY'), TO_DATE('01-01-1995', 'MM-DD-YYYY'))", 1.0 + 1.0 / 31);
        row("MONTHS_BETWEEN(TO_DATE('15/03/2024', 'DD/MM/YYYY'), TO_DATE('15/01/2023', 'DD/MM/YYYY'))", 14LL);
        // Both dates are the last day of their month, so this is one whole month and the 18:00 is
        // ignored.
        row("MONTHS_BETWEEN(TO_DATE('29/02/2024 18:00', 'DD/MM/YYYY HH24:MI'), TO_DATE('31/01/2024', 'DD/MM/YYYY'))", 1LL);
        row("MONTHS_BETWEEN(TO_DATE('01/01/2024', 'DD/MM/YYYY'), TO_DATE('01/03/2024', 'DD/MM/YYYY'))", -2LL);
        // The same day of the month also gives a whole number, again without regard to the time.
        row("MONTHS_BETWEEN(TO_DATE('30/04/2024', 'DD/MM/YYYY'), TO_DATE('30/03/2024 12:00', 'DD/MM/YYYY HH24:MI'))", 1LL);
        // The days differ, so the time counts: a day and a half, divided by 31.
        row("MONTHS_BETWEEN(TO_DATE('28/02/2023 12:00', 'DD/MM/YYYY HH24:MI'), TO_DATE('27/02/2023', 'DD/MM/YYYY'))",
            1.5 / 31);
        row("MONTHS_BETWEEN(NULL, SYSDATE)", null);
        // A date rounded to its quarter goes up from the 16th of the quarter's second month.
        row("ROUND(TO_DATE('15/05/2024', 'DD/MM/YYYY'), 'Q')", at(2024, 4, 1));
        row("ROUND(TO_DATE('16/05/2024', 'DD/MM/YYYY'), 'Q')", at(2024, 7, 1));
        // The quarter after October to December starts in the next year.
        row("ROUND(TO_DATE('20/12/2024', 'DD/MM/YYYY'), 'Q')", at(2025, 1, 1));
        row("TRUNC(TO_DATE('31/12/2024 23:00', 'DD/MM/YYYY HH24:MI'), 'Q')", at(2024, 10, 1));
        // Literals, quoted names and comments are never rewritten.
        row("'a||b' || '/0'", QStringLiteral("a||b/0"));
        row("'USER' || ' SYSDATE'", QStringLiteral("USER SYSDATE"));
        // The line break ends the -- comment. Without it the text that values() appends, V FROM
        // DUAL, would become part of the comment.
        row("/* 1/0, USER */ 'ok' -- || 'no'\n", QStringLiteral("ok"));
        row("'it''s'", QStringLiteral("it's"));
        row("USER", QStringLiteral("ZELTA_ADMIN"));
    }

    void values()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        // The expression is followed directly by the alias V, so a row must be a complete
        // expression.
        const QString sql = QStringLiteral("SELECT ") + expression + QStringLiteral(" V FROM DUAL");
        ResultSet r;
        // An exception would leave the test without its reason; caught here, the engine's message
        // is shown as the row's failure.
        try {
            r = m_engine->execute(sql, {});
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(r.rows.size(), 1);
        const QVariant actual = r.rows[0][0];
        // A NULL has no type to compare, so this case returns before the type check.
        if (expected.isNull()) {
            QVERIFY2(actual.isNull(), qPrintable(actual.toString()));
            return;
        }
        // QVariant compares numbers of different types by value, so 5 and 5.0 would pass as equal.
        // The types are compared first to tell an integer result from a double.
        QVERIFY2(actual.metaType() == expected.metaType(), qPrintable(QStringLiteral("%1 (%2)").arg(actual.toString(), QString::fromLatin1(actual.metaType().name()))));
        // Numbers are doubles: more than 15 significant digits of a NUMBER are not kept.
        static const QStringList beyondADouble = {"TO_CHAR(1/3)", "TO_CHAR(1234567890.123456789)"};
        // The mark applies to the next comparison, so it has to stand right before it. If such a
        // row starts to match, Qt Test reports an unexpected pass, and its entry must then be
        // removed.
        if (beyondADouble.contains(expression))
            QEXPECT_FAIL("", "a NUMBER is a double here: 15 significant digits where Oracle writes up to 40", Continue);
        QCOMPARE(actual, expected);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        // The message is the start of the expected text. Most rows give only the ORA code, so the
        // wording after it may vary.
        auto row = [](const char *expression, const char *message) {
            QTest::newRow(expression) << QString::fromUtf8(expression) << QString::fromUtf8(message);
        };
        row("1 / 0", "ORA-01476: o divisor é igual a zero");
        // The divisor is zero only once computed, so the check happens when the expression runs.
        row("5 / (3 - 3)", "ORA-01476: o divisor é igual a zero");
        row("2.5 / 0.0", "ORA-01476: o divisor é igual a zero");
        row("TO_NUMBER('abc')", "ORA-01722");
        row("'a' + 1", "ORA-01722");
        row("TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ORA-01847");
        row("TO_DATE('05/13/2024', 'DD/MM/YYYY')", "ORA-01843");
        // Text is left over after the format has been read; the row with a trailing blank under FX
        // fails the same way.
        row("TO_DATE('05/03/2024 10', 'DD/MM/YYYY')", "ORA-01830");
        row("TO_CHAR(1, 'X9')", "ORA-01481");
        // A date plus a number is a date, but two dates cannot be added.
        row("TO_DATE('05/03/2024', 'DD/MM/YYYY') + TO_DATE('05/03/2024', 'DD/MM/YYYY')", "ORA-00975");
        row("INSTR('abc', 'b', 1, 0)", "ORA-01428");
        row("TRIM(LEADING 'ab' FROM 'abc')", "ORA-30001");
        row("TO_CHAR(5, '$$99')", "ORA-01481");
        // TH is for elements that give a number, and MONTH gives a name.
        row("TO_CHAR(SYSDATE, 'MONTHTH')", "ORA-01821");
        // TH is accepted for writing a date, not for reading one.
        row("TO_DATE('3RD', 'DDTH')", "ORA-01821");
        row("TO_DATE('15/JAN/1998', 'FXDD-MON-YYYY')", "ORA-01861");
        // FX wants both digits of the day. With FXfm the same text is read, as a row in
        // values_data() shows.
        row("TO_DATE('5-JAN-1998', 'FXDD-MON-YYYY')", "ORA-01862");
        row("TO_DATE('15-JAN-1998 ', 'FXDD-MON-YYYY')", "ORA-01830");
        row("TO_DATE('15-JAN', 'FXDD-MON-YYYY')", "ORA-01840");
        // The name of a month is accepted for MM only without FX.
        row("TO_DATE('15-JAN-1998', 'FXDD-MM-YYYY')", "ORA-01858");
        row("CASE WHEN 'abc' = 1 THEN 1 END", "ORA-01722");
        row("DECODE('abc', 0, 'zero', 'other')", "ORA-01722");
        // The first result, 5, makes the result a number, so the default 'abc' has to be converted
        // and fails.
        row("DECODE(1, 0, 5, 'abc')", "ORA-01722");
        row("DECODE(1, 1, 1/0, 5)", "ORA-01476");
    }

    void errors()
    {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        const QString sql = QStringLiteral("SELECT ") + expression + QStringLiteral(" V FROM DUAL");
        try {
            m_engine->execute(sql, {});
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            // The error carries the SQL as the caller wrote it, not the rewritten form.
            QCOMPARE(e.statement(), sql);
        }
    }

    // A list tested with IN (SELECT ...) keeps Oracle's three-valued logic wherever the condition
    // stands (the engine may run a WHERE conjunct as EXISTS, where a NULL and a false IN both drop the
    // row).
    void inAList_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QList<qlonglong>>("expected");
        const QString list1 = QStringLiteral("(SELECT N FROM ZELTA_PCP.L WHERE K = 1)");
        const QString list2 = QStringLiteral("(SELECT N FROM ZELTA_PCP.L WHERE K = 2)");
        // For 2 and 3 the comparison with the list's NULL makes IN unknown, not false; a WHERE
        // drops both alike.
        QTest::newRow("a conjunct") << "W.X IN " + list1 << QList<qlonglong>{1};
        QTest::newRow("after AND") << "W.X > 0 AND W.X IN " + list2 << QList<qlonglong>{2};
        QTest::newRow("after BETWEEN") << "W.X BETWEEN 1 AND 3 AND W.X IN " + list1 << QList<qlonglong>{1};
        QTest::newRow("under OR") << "W.X = 3 OR W.X IN " + list1 << QList<qlonglong>{1, 3};
        // X = 1 gives false. For the other rows the NULL in the list leaves the answer unknown, so
        // no row passes.
        QTest::newRow("NOT IN with a NULL in the list") << "W.X NOT IN " + list1 << QList<qlonglong>{};
        // This list has no NULL, so 1 and 3 pass. W's own NULL row is unknown and drops out.
        QTest::newRow("NOT IN") << "W.X NOT IN " + list2 << QList<qlonglong>{1, 3};
        QTest::newRow("NOT before IN") << "NOT W.X IN " + list1 << QList<qlonglong>{};
        QTest::newRow("NOT around IN") << "NOT (W.X IN " + list1 + ")" << QList<qlonglong>{};
        // CASE sends both false and unknown to ELSE, so 2 and 3 give 0 and pass. The IS NOT NULL
        // keeps out W's NULL row, which would give 0 as well.
        QTest::newRow("as a value") << "W.X IS NOT NULL AND (CASE WHEN W.X IN " + list1 + " THEN 1 ELSE 0 END) = 0"
                                   << QList<qlonglong>{2, 3};
        // The same with the column pinned by a parameter bound to 2 (the form the engine looks up).
        QTest::newRow("pinned conjunct") << "W.X = :x AND W.X IN " + list2 << QList<qlonglong>{2};
        QTest::newRow("pinned conjunct, not in the list") << "W.X = :x AND W.X IN " + list1 << QList<qlonglong>{};
        // 2 compared with the list 1 and NULL is unknown, and NOT leaves it unknown. A false
        // EXISTS would become true under NOT and wrongly return 2.
        QTest::newRow("pinned, NOT before IN") << "W.X = :x AND NOT W.X IN " + list1 << QList<qlonglong>{};
        QTest::newRow("pinned, under OR") << "W.X = :x AND (W.X = 3 OR W.X IN " + list1 + ")" << QList<qlonglong>{};
    }

    void inAList()
    {
        QFETCH(QString, condition);
        QFETCH(QList<qlonglong>, expected);
        QList<qlonglong> actual;
        try {
            ParamList params;
            // The parameter is passed only to the conditions that use it, and its name is given
            // without the colon.
            if (condition.contains(QLatin1String(":x"))) params << Param{QStringLiteral("x"), 2, ParamType::Integer};
            // The order is fixed because the result is compared with the expected list position by
            // position.
            const ResultSet r =
                m_engine->execute(QStringLiteral("SELECT W.X FROM ZELTA_PCP.W W WHERE ") + condition + " ORDER BY W.X", params);
            for (const auto &row : r.rows) actual << row[0].toLongLong();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(actual, expected);
    }

private:
    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the folder outlasts the engine that works on it.
    SchemaFolderFixture m_folder;
    // A pointer, because the engine can only be created once initTestCase() has written the
    // schema.
    std::unique_ptr<EmbeddedEngine> m_engine;
};

QTEST_GUILESS_MAIN(tst_EmbeddedSemantics)
#include "tst_embedded_semantics.moc"
