// The embedded engine on a real schema folder: schemas attached by name, DUAL, result column types,
// date binding and comparison, parameters, Oracle-only statement forms, errors with clear messages,
// and the extension's login, role and routines.
#include "SchemaFolderFixture.h"
#include "TestExtension.h"
#include "platform/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedEngine.h"
#include "platform/db/embedded/SqliteStatement.h"
#include "support/ScopedTimeZone.h"

#include <QScopeGuard>
#include <QTest>
#include <memory>
#include <sqlite3.h>

using namespace platform::db;

// Lets a FieldType travel inside a QVariant, as the data table of columnTypes needs for its "type"
// column.
Q_DECLARE_METATYPE(platform::db::FieldType)

namespace {
// Builds a local time with zero milliseconds, so it can equal a value that went through the
// engine, which keeps whole seconds.
QDateTime at(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mi, ss));
}

// Runs the action and returns the message of the DbError it throws, or an empty string if it
// throws none, so a check for some text fails when the error does not come. Other exceptions pass
// through. The optional statement is written only when a DbError was caught.
QString errorOf(const std::function<void()> &action, QString *statement = nullptr)
{
    try {
        action();
    } catch (const DbError &e) {
        if (statement) *statement = e.statement();
        return e.message();
    }
    return {};
}
}  // namespace

// The schema files are made once and shared by all the tests, while each test opens its own
// engine. What a test puts in the main database or in ZELTA goes away with its session; a change
// to a ZELTA_PCP or ZELTA_VEN table stays in the files, so a test that makes one has to undo it.
class tst_EmbeddedEngine : public QObject {
    Q_OBJECT

private:
    SchemaFolderFixture m_folder;
    // Engines receive this by address, so it has to outlive them. One instance is enough, since
    // the state it sets is kept in each session.
    TestExtension m_extension;

    // Opens a session with no extension: the empty password is accepted, and there is no ZELTA
    // schema and no routine. Tables created without a schema name belong to this session only.
    std::unique_ptr<EmbeddedEngine> openPlain()
    {
        return std::make_unique<EmbeddedEngine>(m_folder.path(), QStringLiteral("zelta_admin"), QString());
    }
    // The user name is passed in lower case on purpose, so each test that logs in also covers the
    // extension's case-insensitive match.
    std::unique_ptr<EmbeddedEngine> openWithExtension()
    {
        return std::make_unique<EmbeddedEngine>(m_folder.path(), QString::fromLatin1(TestExtension::kUser).toLower(),
                                                QString::fromLatin1(TestExtension::kPassword), &m_extension);
    }
    // Returns the first column of the first row. An empty result gives the text "<no row>", so it
    // can't be mistaken for a NULL value in a row that exists.
    static QVariant scalar(EmbeddedEngine &engine, const QString &sql, const ParamList &params = {})
    {
        const ResultSet r = engine.execute(sql, params);
        return r.rows.isEmpty() ? QVariant(QStringLiteral("<no row>")) : r.rows[0][0];
    }

private slots:
    void initTestCase()
    {
        // Later tests depend on these rows. Product 10 weighs 20.5 + 10.25 = 30.75 in 2 + 1 = 3
        // pieces. Product 20 weighs 7 + 3 = 10, and its quantities 0 and NULL add up to 0, which
        // makes a zero divisor. The dates sit on edges: the last second of March, the first
        // midnight of April and a leap day.
        m_folder.createSchema(QStringLiteral("ZELTA_PCP"),
                              {QStringLiteral("CREATE TABLE LOTE_ENTRADA (ID_LOTE_ENTRADA NUMBER(10), "
                                              "SEQUENCIAL_PRODUTO NUMBER(10), PESO NUMBER(12,3), "
                                              "QUANTIDADE NUMBER(10), DATA_PRODUCAO DATE)"),
                               QStringLiteral("INSERT INTO LOTE_ENTRADA VALUES (1, 10, 20.5, 2, '2024-03-05 00:00:00'),"
                                              "(2, 10, 10.25, 1, '2024-03-31 23:59:59'),"
                                              "(3, 20, 7, 0, '2024-04-01 00:00:00'),"
                                              "(4, 20, 3, NULL, '2024-02-29 12:00:00')"),
                               QStringLiteral("CREATE TABLE TIPOS (N10 NUMBER(10), N12_3 NUMBER(12,3), I INTEGER, D DATE, "
                                              "V VARCHAR2(20), B BLOB, F FLOAT, N NUMBER)"),
                               QStringLiteral("INSERT INTO TIPOS VALUES (7, 1.5, 9, '2024-03-05 14:07:09', 'texto', "
                                              "x'0102', 2.5, 3)"),
                               QStringLiteral("CREATE TABLE ORDENS (V VARCHAR2(5))"),
                               QStringLiteral("INSERT INTO ORDENS VALUES ('b'), (NULL), ('a'), ('12')")});
        // The codes are text whose numeric value is written differently: '01234' is 1234 and
        // '12.50' is 12.5. That is what tells a text comparison from a numeric one in
        // textComparedWithNumbers.
        m_folder.createSchema(QStringLiteral("ZELTA_VEN"),
                              {QStringLiteral("CREATE TABLE PRODUTO (SEQUENCIAL_PRODUTO NUMBER(10), "
                                              "DESCRICAO VARCHAR2(60))"),
                               QStringLiteral("INSERT INTO PRODUTO VALUES (10, 'Picanha'), (20, 'Alcatra')"),
                               QStringLiteral("CREATE TABLE CODIGO (CODIGO VARCHAR2(10))"),
                               QStringLiteral("INSERT INTO CODIGO VALUES ('01234'), ('2001'), ('12.50')")});
    }

    // Every <SCHEMA>.db is attached under its name; DUAL lives in the private main database.
    void schemasAreAttachedByName()
    {
        auto engine = openPlain();
        // Joins tables from two files and writes one schema name in lower case, so attached names
        // must match in any case.
        const ResultSet r = engine->execute(
            QStringLiteral("SELECT P.DESCRICAO, SUM(L.PESO) PESO FROM ZELTA_PCP.LOTE_ENTRADA L "
                           "JOIN zelta_ven.produto P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
                           "GROUP BY P.DESCRICAO ORDER BY P.DESCRICAO"),
            {});
        QCOMPARE(r.rows.size(), 2);
        QCOMPARE(r.rows[0][0].toString(), QStringLiteral("Alcatra"));
        // Alcatra is product 20: 7 + 3 = 10. Picanha, in the next row, is product 10: 20.5 + 10.25
        // = 30.75.
        QCOMPARE(r.rows[0][1].toDouble(), 10.0);
        QCOMPARE(r.rows[1][1].toDouble(), 30.75);
        QCOMPARE(scalar(*engine, QStringLiteral("select dummy from dual")), QVariant(QStringLiteral("X")));
    }

    void columnTypes_data()
    {
        // Each row gives a select expression over TIPOS, then the type, precision, scale and value
        // expected for its single result column.
        QTest::addColumn<QString>("column");
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QVariant>("value");
        // The declared type decides for a plain column: NUMBER with a precision and no scale is
        // Bcd, with a scale it is FmtBcd, and without either it is Double. In all three cases the
        // value itself is a double, so 7 is expected as 7.0.
        QTest::newRow("NUMBER(10)") << "N10" << FieldType::Bcd << 10 << 0 << QVariant(7.0);
        QTest::newRow("NUMBER(12,3)") << "N12_3" << FieldType::FmtBcd << 12 << 3 << QVariant(1.5);
        QTest::newRow("INTEGER") << "I" << FieldType::Int64 << 0 << 0 << QVariant(9LL);
        QTest::newRow("DATE") << "D" << FieldType::DateTime << 0 << 0 << QVariant(at(2024, 3, 5, 14, 7, 9));
        QTest::newRow("VARCHAR2(20)") << "V" << FieldType::String << 20 << 0 << QVariant(QStringLiteral("texto"));
        QTest::newRow("BLOB") << "B" << FieldType::Blob << 0 << 0 << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("FLOAT") << "F" << FieldType::Double << 0 << 0 << QVariant(2.5);
        QTest::newRow("NUMBER") << "N" << FieldType::Double << 0 << 0 << QVariant(3.0);
        // An expression has no declared type, so precision and scale are 0 and the type has to
        // come from elsewhere, here from the whole number 2.
        QTest::newRow("whole number") << "1 + 1" << FieldType::Int64 << 0 << 0 << QVariant(2LL);
        // N10 holds 7, and 7 / 2 must be 3.5 as in Oracle. SQLite's own division of two integers
        // would give 3.
        QTest::newRow("fraction") << "N10 / 2" << FieldType::Double << 0 << 0 << QVariant(3.5);
        QTest::newRow("text") << "'a' || V" << FieldType::String << 0 << 0 << QVariant(QStringLiteral("atexto"));
        // The schema holds dates as text, yet a function over a date column must still yield a
        // date: TRUNC turns 14:07:09 into midnight of the same day.
        QTest::newRow("date expression") << "TRUNC(D)" << FieldType::DateTime << 0 << 0 << QVariant(at(2024, 3, 5));
        QTest::newRow("date aggregate") << "MAX(D)" << FieldType::DateTime << 0 << 0
                                        << QVariant(at(2024, 3, 5, 14, 7, 9));
        // The counterpart of the date expressions: a literal with the look of a stored date stays
        // a string, so the look of a value alone must not make it a date.
        QTest::newRow("text like a date") << "'2024-03-05'" << FieldType::String << 0 << 0
                                          << QVariant(QStringLiteral("2024-03-05"));
        // A bare NULL is reported as a String column, and its value is an invalid QVariant.
        QTest::newRow("null") << "NULL" << FieldType::String << 0 << 0 << QVariant();
    }

    void columnTypes()
    {
        QFETCH(QString, column);
        QFETCH(FieldType, type);
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(QVariant, value);
        auto engine = openPlain();
        // The column text is pasted in as it stands, which is why the data rows can hold
        // expressions as well as names.
        const ResultSet r = engine->execute(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ZELTA_PCP.TIPOS"), {});
        QCOMPARE(r.columns.size(), 1);
        QCOMPARE(r.columns[0].type, type);
        QCOMPARE(r.columns[0].precision, precision);
        QCOMPARE(r.columns[0].scale, scale);
        // QVariant treats numbers of different types as equal, 7 and 7.0 for one, so the value
        // comparison below would not notice a wrong type. This line does.
        QCOMPARE(r.rows[0][0].metaType(), value.metaType());
        QCOMPARE(r.rows[0][0], value);
    }

    // Oracle upper-cases names that are not quoted.
    void columnNamesFollowOracle()
    {
        auto engine = openPlain();
        // Covers a plain column, a quoted alias, an unquoted alias and a quoted alias on a
        // function. Only the two unquoted names change to upper case.
        const ResultSet r = engine->execute(QStringLiteral("select dummy, 1 \"MiXed\", 2 abc, SYSDATE \"Data\" from dual"), {});
        QCOMPARE(r.columns[0].name, QStringLiteral("DUMMY"));
        QCOMPARE(r.columns[1].name, QStringLiteral("MiXed"));
        QCOMPARE(r.columns[2].name, QStringLiteral("ABC"));
        QCOMPARE(r.columns[3].name, QStringLiteral("Data"));
        QCOMPARE(r.columns[3].type, FieldType::DateTime);
    }

    // The same statement, kept prepared, reads the clock again at every run.
    void sysdateIsTheServerClockInWholeSeconds()
    {
        auto engine = openPlain();
        const QString sql = QStringLiteral("SELECT SYSDATE FROM DUAL");
        QDateTime previous;
        for (int run = 0; run < 2; ++run) {
            // SYSDATE has whole seconds, so two quick runs could give the same value. A wait of
            // more than one second makes sure that the second has changed.
            if (run > 0) QTest::qWait(1100);
            // Dropping the fraction can put SYSDATE up to 999 ms behind the real clock: at
            // 10:00:05.700 it reads 10:00:05.000. The lower bound is moved back one second to
            // allow for that.
            const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
            const QDateTime now = scalar(*engine, sql).toDateTime();
            const QDateTime after = QDateTime::currentDateTime();
            QVERIFY(now >= before && now <= after);
            QCOMPARE(now.time().msec(), 0);
            if (run > 0) QVERIFY(now > previous);
            previous = now;
        }
    }

    // A statement kept prepared follows the schema: a column added, a table dropped and made again.
    void preparedStatementsFollowSchemaChanges()
    {
        auto engine = openPlain();
        // The same text is run after each change of the table, and the star makes its column list
        // depend on the table as it is at that moment.
        const QString select = QStringLiteral("SELECT * FROM T WHERE 1 = :um");
        const ParamList um = {{QStringLiteral("um"), 1}};
        engine->execute(QStringLiteral("CREATE TABLE T (A NUMBER(10))"), {});
        engine->execute(QStringLiteral("INSERT INTO T VALUES (7)"), {});
        QCOMPARE(engine->execute(select, um).columns.size(), 1);
        engine->execute(QStringLiteral("ALTER TABLE T ADD B VARCHAR2(5)"), {});
        // The new column must appear in the result with its own type, so the column list of the
        // first run can't be reused.
        ResultSet r = engine->execute(select, um);
        QCOMPARE(r.columns.size(), 2);
        QCOMPARE(r.columns[1].type, FieldType::String);
        engine->execute(QStringLiteral("DROP TABLE T"), {});
        // With the table gone the statement has to fail, not answer from what was prepared before.
        QVERIFY(errorOf([&] { engine->execute(select, um); }).contains(QLatin1String("no such table")));
        engine->execute(QStringLiteral("CREATE TABLE T (C DATE)"), {});
        engine->execute(QStringLiteral("INSERT INTO T VALUES ('2024-03-05 00:00:00')"), {});
        // The new T has the same name but another column. Both the name C and the date type must
        // come from the new table.
        r = engine->execute(select, um);
        QCOMPARE(r.columns[0].name, QStringLiteral("C"));
        QCOMPARE(r.rows[0][0], QVariant(at(2024, 3, 5)));
    }

    // A run that fails half way leaves the statement ready for the next run.
    void preparedStatementRunsAgainAfterAnError()
    {
        auto engine = openPlain();
        // The inner query gives N the values 2 and :z, so the divisor of one row is chosen by the
        // parameter while the other row stays valid.
        const QString sql = QStringLiteral("SELECT 10 / N FROM (SELECT 2 N FROM DUAL UNION ALL SELECT :z FROM DUAL) "
                                           "ORDER BY N DESC");
        QCOMPARE(engine->execute(sql, {{QStringLiteral("z"), 5}}).rows.size(), 2);
        // With z = 0 the row for 2 can be computed and the row for 0 can't, so the error comes
        // from within a run and not from preparing the statement.
        QCOMPARE(errorOf([&] { engine->execute(sql, {{QStringLiteral("z"), 0}}); }),
                 QStringLiteral("ORA-01476: o divisor é igual a zero"));
        // The new value must be taken up in full: N is 2, then 1, which gives 10 / 2 = 5 and 10 /
        // 1 = 10.
        const ResultSet r = engine->execute(sql, {{QStringLiteral("z"), 1}});
        QCOMPARE(r.rows.size(), 2);
        QCOMPARE(r.rows[0][0].toDouble(), 5.0);
        QCOMPARE(r.rows[1][0].toDouble(), 10.0);
        // Nothing is left open: the session writes and reads as before.
        engine->execute(QStringLiteral("CREATE TABLE U (A NUMBER)"), {});
        // The count must be that of this insert alone, which also shows that the failed query does
        // not hold up later writes.
        QCOMPARE(engine->execute(QStringLiteral("INSERT INTO U VALUES (1)"), {}).rowsAffected, 1);
    }

    // A batch runs its rows in order in one transaction: all of them are kept, or none.
    void batchKeepsAllRowsOrNone()
    {
        auto engine = openPlain();
        engine->execute(QStringLiteral("CREATE TABLE LOTE (K NUMBER(10) NOT NULL, V VARCHAR2(10), D DATE)"), {});
        const QString insert = QStringLiteral("INSERT INTO LOTE (K, V, D) VALUES (:k, :v, :d)");
        // Lists the table as K|V|D lines, with NULL shown as nothing. Ordering by ROWID shows the
        // order of insertion, where ordering by K would hide it.
        const auto rows = [&] {
            QStringList all;
            for (const auto &row : engine->execute(QStringLiteral("SELECT K, V, D FROM LOTE ORDER BY ROWID"), {}).rows)
                all << QStringLiteral("%1|%2|%3").arg(row[0].toString(), row[1].toString(), row[2].toDate().toString(Qt::ISODate));
            return all;
        };
        // Each parameter carries a list, and row i of the batch takes item i of every list. The
        // second row is therefore K = 1 with an empty text and no date. The result is the number
        // of rows changed by the whole batch.
        const qint64 changed = engine->executeBatch(
            insert, {{QStringLiteral("k"), QVariantList{3, 1, 2}, ParamType::Integer},
                     {QStringLiteral("v"), QVariantList{QStringLiteral("c"), QString(), QStringLiteral("b")}, ParamType::String},
                     {QStringLiteral("d"), QVariantList{QDate(2024, 3, 5), QVariant(), QDate(2024, 3, 6)}, ParamType::DateTime}});
        QCOMPARE(changed, 3);
        // The keys stay in the order given, 3, 1, 2. The empty text and the missing date of the
        // second row both show as blanks.
        QCOMPARE(rows(), (QStringList{"3|c|2024-03-05", "1||", "2|b|2024-03-06"}));
        const QString failure = errorOf([&] {
            // Key 4 is a good row and the NULL key after it breaks NOT NULL. The size check
            // further down must still find 3 rows: key 4 is taken back and key 5 never goes in.
            engine->executeBatch(insert, {{QStringLiteral("k"), QVariantList{4, QVariant(), 5}, ParamType::Integer},
                                          {QStringLiteral("v"), QVariantList{1, 2, 3}},
                                          {QStringLiteral("d"), QVariantList{QVariant(), QVariant(), QVariant()}}});
        });
        QVERIFY2(failure.contains(QLatin1String("NOT NULL")), qPrintable(failure));
        QCOMPARE(rows().size(), 3);
        QVERIFY(errorOf([&] {
                    // Two keys against one text: lists of unequal length have no clear rows, so
                    // the batch is refused with a message.
                    engine->executeBatch(insert, {{QStringLiteral("k"), QVariantList{6, 7}}, {QStringLiteral("v"), QVariantList{1}},
                                                  {QStringLiteral("d"), QVariantList{QVariant(), QVariant()}}});
                }).contains(QLatin1String("tamanhos diferentes")));
        // Empty lists of equal length are a valid batch with nothing to do: no error, and 0 rows
        // changed.
        QCOMPARE(engine->executeBatch(insert, {{QStringLiteral("k"), QVariantList{}}, {QStringLiteral("v"), QVariantList{}},
                                               {QStringLiteral("d"), QVariantList{}}}),
                 0);
        QCOMPARE(rows().size(), 3);
    }

    // Dates bound as parameters compare with stored dates; a date comes back as it went in.
    void datesBindAndCompare()
    {
        auto engine = openWithExtension();
        // The second value carries 999 ms. It is expected back as 10:20:30, so the milliseconds
        // are cut off and not rounded up to the next second.
        const ParamList insert = {{QStringLiteral("d1"), QDate(2024, 3, 5)},
                                  {QStringLiteral("d2"), QDateTime(QDate(2024, 3, 6), QTime(10, 20, 30, 999))}};
        // Both inserts get the whole list although each names only one of the two parameters, so
        // surplus parameters must be accepted.
        engine->execute(QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, DATA) VALUES (1, :d1)"), insert);
        engine->execute(QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, DATA) VALUES (2, :d2)"), insert);
        const ResultSet r = engine->execute(QStringLiteral("SELECT DATA FROM ZELTA.CLAUSULA_IN ORDER BY CHAVE"), {});
        QCOMPARE(r.columns[0].type, FieldType::DateTime);
        QCOMPARE(r.rows[0][0], QVariant(at(2024, 3, 5)));
        QCOMPARE(r.rows[1][0], QVariant(at(2024, 3, 6, 10, 20, 30)));

        const QString between = QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE DATA_PRODUCAO "
                                               "BETWEEN :ini AND :fim");
        // The names are given in upper case for :ini and :fim. Only 05/03 falls in the range,
        // since 29/02 lies before it.
        QCOMPARE(scalar(*engine, between, {{QStringLiteral("INI"), at(2024, 3, 1)}, {QStringLiteral("FIM"), at(2024, 3, 31)}}),
                 QVariant(1LL));  // 31/03 23:59:59 lies after 31/03 00:00
        // A QDate counts as its midnight, so it can be mixed with a date and time. With the end at
        // 23:59:59 the row of 31/03 is included: BETWEEN takes in both ends.
        QCOMPARE(scalar(*engine, between,
                        {{QStringLiteral("ini"), QDate(2024, 3, 1)},
                         {QStringLiteral("fim"), at(2024, 3, 31, 23, 59, 59)}}),
                 QVariant(2LL));
        // TRUNC drops the time of the stored 31/03 23:59:59, which then equals the midnight that
        // the QDate is bound as.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE "
                                                "TRUNC(DATA_PRODUCAO) = :dia"),
                        {{QStringLiteral("dia"), QDate(2024, 3, 31)}}),
                 QVariant(1LL));
        // A date as text in a parameter declared as a date.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT :d FROM DUAL"),
                        {{QStringLiteral("d"), QStringLiteral("05/03/2024"), ParamType::DateTime}}),
                 QVariant(at(2024, 3, 5)));
    }

    // Oracle turns a literal in the session's date format into a date when it is compared with one.
    void dateLiteralsInTheSessionFormat()
    {
        auto engine = openPlain();
        // The upper literal is midnight of 31/03, so only the row of 05/03 counts. Compared as
        // text all four rows would match, because the stored values begin with '2', which lies
        // between '0' and '3'.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA "
                                                "WHERE DATA_PRODUCAO BETWEEN '01/03/2024' AND '31/03/2024'")),
                 QVariant(1LL));
        // The rows of 05/03, 31/03 and 01/04 count and 29/02 does not. A text comparison would
        // give 4.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA "
                                                "WHERE DATA_PRODUCAO >= '01/03/2024'")),
                 QVariant(3LL));
        // Elsewhere the literal stays text.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT '01/03/2024' FROM DUAL")), QVariant(QStringLiteral("01/03/2024")));
    }

    void parameters()
    {
        auto engine = openPlain();
        // :a and :A are one parameter, supplied once and used in both places: 2 + 2 * 10 = 22.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT :a + :A * 10 FROM DUAL"), {{QStringLiteral("a"), 2}}), QVariant(22LL));
        // The string is empty but not null in Qt. Oracle knows no empty text, so it has to arrive
        // as NULL.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT CASE WHEN :p IS NULL THEN 'nulo' END FROM DUAL"),
                        {{QStringLiteral("p"), QString(QLatin1String(""))}}),
                 QVariant(QStringLiteral("nulo")));
        // A bool is bound as a number, true as 1.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT :p FROM DUAL"), {{QStringLiteral("p"), true}}), QVariant(1LL));
        // A fraction in a parameter declared Integer is rounded to the nearest whole number: 2.6
        // gives 3, where cutting it off would give 2.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT :p FROM DUAL"), {{QStringLiteral("p"), 2.6, ParamType::Integer}}),
                 QVariant(3LL));
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT :p FROM DUAL"), {{QStringLiteral("p"), QStringLiteral("2.5"), ParamType::Float}}),
                 QVariant(2.5));
        // A colon inside quotes is text, so this statement has no parameter and runs with an empty
        // list.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT ':p' FROM DUAL"), {}), QVariant(QStringLiteral(":p")));
        QString statement;
        const QString sql = QStringLiteral("SELECT :faltando FROM DUAL");
        // The message names the parameter in upper case, while the error still carries the
        // statement exactly as the caller wrote it.
        QCOMPARE(errorOf([&] { engine->execute(sql, {}); }, &statement), QStringLiteral("Parâmetro 'FALTANDO' não informado."));
        QCOMPARE(statement, sql);
    }

    // Text compared with a number is compared as the number it holds, and text that holds none is
    // Oracle's ORA-01722; text compared with text stays text, and DECODE's result takes the type of
    // its first result (the product filter's pattern). Each case runs twice on one session, in turn
    // with the others: a statement kept prepared runs again with values of another kind.
    void textComparedWithNumbers()
    {
        // The number 1234 finds '01234' and the text '1234' does not. Above the number 1 lie all
        // three codes; above the text '1' only two, as '01234' sorts before it. DECODE with 0
        // compares CODIGO with itself and finds all. With 1234 it returns the text '1234', which
        // matches nothing, and with 2001 the text '2001', which matches. In the last case ORDENS
        // holds 'b', which is no number.
        const struct {
            const char *where;
            QVariant value;
            ParamType type;
            QString expected;  // the codes found, or the start of the error
        } cases[] = {
            {"CODIGO = :v", 1234.0, ParamType::Float, "01234"},
            {"CODIGO = :v", QStringLiteral("1234"), ParamType::String, ""},
            {"CODIGO = :v", QStringLiteral("01234"), ParamType::String, "01234"},
            {"CODIGO = :v", 12.5, ParamType::Float, "12.50"},
            {"CODIGO = :v", 2001, ParamType::Integer, "2001"},
            {"CODIGO > :v", 1, ParamType::Unknown, "01234,12.50,2001"},
            {"CODIGO > :v", QStringLiteral("1"), ParamType::Unknown, "12.50,2001"},
            {"CODIGO = 1234", {}, ParamType::Unknown, "01234"},
            {"CODIGO = DECODE(:v, 0, CODIGO, :v)", 0.0, ParamType::Float, "01234,12.50,2001"},
            {"CODIGO = DECODE(:v, 0, CODIGO, :v)", 1234.0, ParamType::Float, ""},
            {"CODIGO = DECODE(:v, 0, CODIGO, :v)", 2001.0, ParamType::Float, "2001"},
            {"CODIGO = DECODE(:v, 0, CODIGO, :v)", QStringLiteral("01234"), ParamType::String, "01234"},
            {"CODIGO IN (SELECT V FROM ZELTA_PCP.ORDENS)", {}, ParamType::Unknown, ""},
            {"EXISTS (SELECT 1 FROM ZELTA_PCP.ORDENS O WHERE O.V = :v)", 12, ParamType::Integer, "ORA-01722"},
        };
        // One engine serves both passes, so the second pass meets statements that last ran with a
        // number where a text now comes, or the reverse.
        auto engine = openPlain();
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto &c : cases) {
                const QString sql = QStringLiteral("SELECT CODIGO FROM ZELTA_VEN.CODIGO WHERE ") + QLatin1String(c.where) +
                                    QStringLiteral(" ORDER BY CODIGO");
                // The cases that compare with a literal or a subquery have no :v and run with an
                // empty list.
                const ParamList params = sql.contains(QLatin1String(":v")) ? ParamList{{QStringLiteral("v"), c.value, c.type}}
                                                                           : ParamList{};
                // Holds either the codes joined by commas or the error message, so one comparison
                // serves both kinds of case. An unexpected error then appears in the failure text
                // in place of the codes.
                QString found;
                try {
                    QStringList codes;
                    for (const auto &row : engine->execute(sql, params).rows) codes << row[0].toString();
                    found = codes.join(QLatin1Char(','));
                } catch (const DbError &e) {
                    found = e.message();
                }
                const QString what = QStringLiteral("%1 with %2").arg(QLatin1String(c.where), c.value.toString());
                // Only the start of an error message is compared, while codes must match in full.
                // An expected empty text means that no row was found, and there an error message
                // would fail the check.
                if (c.expected.startsWith(QLatin1String("ORA-")))
                    QVERIFY2(found.startsWith(c.expected), qPrintable(what + QStringLiteral(": ") + found));
                else
                    QVERIFY2(found == c.expected, qPrintable(what + QStringLiteral(": ") + found));
            }
        }
    }

    // Oracle puts NULLs last in ascending order and first in descending order.
    void nullsSortAsInOracle()
    {
        auto engine = openPlain();
        // Joins the first column into one line with "-" for NULL, so the place of the NULL shows
        // in the comparison.
        auto column = [&](const QString &sql) {
            QStringList values;
            for (const auto &row : engine->execute(sql, {}).rows) values << (row[0].isNull() ? QStringLiteral("-") : row[0].toString());
            return values.join(QLatin1Char(','));
        };
        QCOMPARE(column(QStringLiteral("SELECT V FROM ZELTA_PCP.ORDENS ORDER BY V")), QStringLiteral("12,a,b,-"));
        QCOMPARE(column(QStringLiteral("SELECT V FROM ZELTA_PCP.ORDENS ORDER BY V DESC")), QStringLiteral("-,b,a,12"));
        // An explicit NULLS FIRST must win over the default, which would put the NULL last here.
        QCOMPARE(column(QStringLiteral("SELECT V FROM ZELTA_PCP.ORDENS ORDER BY V NULLS FIRST")), QStringLiteral("-,12,a,b"));
        // The outer order decides, not the one inside the subquery. NVL sorts the NULL as 'c',
        // after 'b', so it comes last, and the closing 1 stands for the first result column.
        QCOMPARE(column(QStringLiteral("SELECT * FROM (SELECT V FROM ZELTA_PCP.ORDENS ORDER BY 1 DESC) ORDER BY NVL(V, 'c'), 1")),
                 QStringLiteral("12,a,b,-"));
    }

    void oracleStatementForms()
    {
        auto engine = openWithExtension();
        // Rows 1 and 2 get CHAVE 1 and row 3 gets CHAVE 2. The counts below follow from this: two
        // rows updated, the same two deleted, then one left over.
        for (int k = 1; k <= 3; ++k)
            engine->execute(QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:c, :n)"),
                            {{QStringLiteral("c"), k == 3 ? 2 : 1}, {QStringLiteral("n"), k}});
        QCOMPARE(engine->execute(QStringLiteral("UPDATE ZELTA.CLAUSULA_IN SET NUMERO = NUMERO + 1 WHERE CHAVE = 1"), {})
                     .rowsAffected,
                 2);
        // Oracle allows DELETE without FROM, which SQLite's grammar does not. The parameter is
        // also written in two different cases.
        QCOMPARE(engine->execute(QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave"), {{QStringLiteral("chave"), 1}})
                     .rowsAffected,
                 2);
        // The same short form without a WHERE clause, in lower case. It removes the one row with
        // CHAVE 2.
        QCOMPARE(engine->execute(QStringLiteral("delete zelta.clausula_in"), {}).rowsAffected, 1);
        // A CREATE must report 0. SQLite's change counter is not reset by such a statement and
        // would still hold the 1 of the delete before it.
        QCOMPARE(engine->execute(QStringLiteral("CREATE TABLE ZELTA.X (A NUMBER)"), {}).rowsAffected, 0);
        // MINUS is Oracle's word for EXCEPT. Both sides give the same row, so nothing is left.
        QVERIFY(engine->execute(QStringLiteral("SELECT 1 FROM DUAL MINUS SELECT 1 FROM DUAL"), {}).rows.isEmpty());
    }

    // Oracle raises ORA-01476 for a zero divisor; a NULL divisor gives NULL.
    void divisionByZeroInAQuery()
    {
        auto engine = openPlain();
        const QString perPiece = QStringLiteral("SELECT SUM(PESO) / SUM(QUANTIDADE) FROM ZELTA_PCP.LOTE_ENTRADA "
                                                "WHERE SEQUENCIAL_PRODUTO = :p");
        // Product 10 has pieces 2 + 1 = 3, so the division is an ordinary one.
        QCOMPARE(scalar(*engine, perPiece, {{QStringLiteral("p"), 10}}).toDouble(), 30.75 / 3);
        // Product 20 has the quantities 0 and NULL. SUM skips the NULL and gives 0, so the error
        // comes from a computed divisor. SQLite itself would return NULL here.
        QCOMPARE(errorOf([&] { engine->execute(perPiece, {{QStringLiteral("p"), 20}}); }),
                 QStringLiteral("ORA-01476: o divisor é igual a zero"));
        // Lot 4 alone has only a NULL quantity, so SUM gives NULL and not 0, and the division
        // gives NULL without an error.
        QVERIFY(scalar(*engine, QStringLiteral("SELECT SUM(PESO) / SUM(QUANTIDADE) FROM ZELTA_PCP.LOTE_ENTRADA "
                                               "WHERE ID_LOTE_ENTRADA = 4"))
                    .isNull());
    }

    void openingErrors_data()
    {
        // "empty", "damaged" and "badname" are marks that openingErrors replaces with a prepared
        // temporary folder. The other two values are passed to the engine as they stand.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder given") << QString() << "A pasta do banco de dados embutido não foi informada";
        QTest::newRow("missing folder") << "/nao/existe/r20" << "A pasta do banco de dados embutido não foi encontrada: \"/nao/existe/r20\"";
        QTest::newRow("no schema files") << "empty" << "Nenhum arquivo de esquema (*.db)";
        QTest::newRow("damaged file") << "damaged" << "está danificado ou não é um banco SQLite";
        QTest::newRow("bad file name") << "badname" << "Nome de arquivo de esquema inválido";
    }

    void openingErrors()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Only the marks get a real folder. For "empty" nothing is put into it, which is the case
        // of a folder without schema files.
        if (folder == QLatin1String("empty") || folder == QLatin1String("damaged") || folder == QLatin1String("badname")) {
            if (folder == QLatin1String("damaged")) {
                QFile f(dir.path() + QStringLiteral("/ZELTA_PCP.db"));
                QVERIFY(f.open(QIODevice::WriteOnly));
                // A SQLite file starts with a fixed header, and 4096 times the letter x does not
                // have it, so the file can be opened but not read as a database.
                f.write(QByteArray(4096, 'x'));
            } else if (folder == QLatin1String("badname")) {
                // The space makes the name unfit for a schema. The file may stay empty, since the
                // error expected here is about its name.
                QFile f(dir.path() + QStringLiteral("/ZELTA PCP.db"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            folder = dir.path();
        }
        // The constructor itself must throw, so no engine object exists after a failed opening.
        const QString error = errorOf([&] { EmbeddedEngine(folder, QStringLiteral("u"), QStringLiteral("senha-secreta")); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!error.contains(QLatin1String("senha-secreta")));
    }

    void statementErrors_data()
    {
        // The message column holds a part of the expected text, because openStatement errors may
        // add details around it.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << "SELEC 1 FROM DUAL" << "Erro no banco de dados embutido: near \"SELEC\": syntax error";
        QTest::newRow("table") << "SELECT * FROM ZELTA_PCP.NADA" << "Erro no banco de dados embutido: no such table: ZELTA_PCP.NADA";
        // SQLite can take an unknown name in double quotes for a text literal. A misspelt column
        // would then return its own name, so this has to be an error.
        QTest::newRow("quoted name is never text") << "SELECT \"NADA\" FROM DUAL" << "no such column: NADA";
        // Oracle's (+) join is refused, and the message must point to the form to use instead.
        QTest::newRow("outer join") << "SELECT 1 FROM DUAL A, DUAL B WHERE A.DUMMY = B.DUMMY(+)" << "LEFT JOIN";
        QTest::newRow("two statements") << "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL" << "um comando SQL por vez";
        QTest::newRow("positional parameter") << "SELECT ? FROM DUAL" << "Parâmetros posicionais";
        // A comment alone counts as an empty statement, so blanks and comments have to be skipped
        // before deciding.
        QTest::newRow("empty") << "  -- nada\n" << "Comando SQL vazio.";
        QTest::newRow("unknown routine") << "BEGIN ZELTA.NAO_EXISTE(1); END;" << "PLS-00201: o identificador 'ZELTA.NAO_EXISTE' deve ser declarado";
        QTest::newRow("not a call") << "BEGIN X := 1; END;" << "chamadas de rotinas";
        // Malformed text fails with a message, never a crash.
        QTest::newRow("unbalanced parenthesis") << "SELECT (1 || 2 FROM DUAL" << "Erro no banco de dados embutido";
        QTest::newRow("dangling operator") << "SELECT 1 || FROM DUAL" << "Erro no banco de dados embutido";
        QTest::newRow("open case") << "SELECT CASE WHEN 1 = 1 THEN 'a' FROM DUAL" << "Erro no banco de dados embutido";
        QTest::newRow("block without end") << "BEGIN ZELTA.X;" << "Bloco PL/SQL sem END";
        // The literal is well formed, but February has no day 30, so its value has to be checked
        // as well as its shape.
        QTest::newRow("bad date literal") << "SELECT DATE '2024-02-30' FROM DUAL" << "ORA-01861";
    }

    void statementErrors()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        auto engine = openPlain();
        QString statement;
        const QString error = errorOf([&] { engine->execute(sql, {}); }, &statement);
        QVERIFY2(error.contains(message), qPrintable(error));
        // The error must carry the text the caller passed, not a form the engine made from it for
        // SQLite.
        QCOMPARE(statement, sql);
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT 1 FROM DUAL")), QVariant(1LL));  // the session goes on
    }

    // The extension checks the login and says why it refused without quoting the password; the engine
    // hands its message on whole, even when the password is a word of it.
    void loginIsChecked()
    {
        // "senha" and "o" both occur in the refusal text. If the engine masked the password inside
        // messages, "nome do" would lose its letters, so the whole message is compared.
        for (const char *password : {"errada-xyz", "senha", "o"}) {
            const QString error = errorOf([&] {
                EmbeddedEngine(m_folder.path(), QString::fromLatin1(TestExtension::kUser), QLatin1String(password), &m_extension);
            });
            QCOMPARE(error, QStringLiteral("ORA-01017: nome do usuário/senha inválido; log-on negado"));
        }
        QVERIFY(openWithExtension()->isOpen());
    }

    void roleIsChecked()
    {
        auto engine = openWithExtension();
        // The role name is right and only its password is wrong, so the refusal can only come from
        // the password check in setRole.
        const QString wrong = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY SENHAERRADA");
        QString statement;
        const QString error = errorOf([&] { engine->execute(wrong, {}); }, &statement);
        QCOMPARE(error, QStringLiteral("ORA-01979: senha ausente ou inválida para a função 'ZELTA_USER'"));
        // Unlike other errors, this one does not carry the statement word for word: the role's
        // password is replaced by asterisks, so that it can't reach a log or a dialog.
        QCOMPARE(statement, QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ****"));
        engine->execute(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + QLatin1String(TestExtension::kRolePassword), {});
        // setRole writes this state only after both checks have passed, so it shows that the
        // extension was asked and accepted the role.
        QCOMPARE(engine->session().state(QStringLiteral("ROLE")), QVariant(QStringLiteral("ZELTA_USER")));
        // Without an extension any role is accepted.
        openPlain()->execute(wrong, {});
    }

    void routinesAreCalledByQualifiedName_data()
    {
        // The calls differ in case, in parentheses and in position. Oracle lets a function without
        // arguments be called without parentheses, so the engine must know the name as a routine
        // and not as a column.
        QTest::addColumn<QString>("query");
        QTest::newRow("as written") << "select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual";
        QTest::newRow("with parentheses") << "SELECT ZELTA.PKG_ZELTA.GET_EMPRESA() EMPRESA FROM DUAL";
        QTest::newRow("lower case") << "select zelta.pkg_zelta.get_empresa empresa from dual";
        // The company is kept as the double 7.0, and it must equal the whole number 7 in a
        // condition.
        QTest::newRow("in a condition") << "SELECT CODIGO EMPRESA FROM (SELECT 7 CODIGO FROM DUAL) "
                                           "WHERE CODIGO = ZELTA.PKG_ZELTA.GET_EMPRESA";
    }

    void routinesAreCalledByQualifiedName()
    {
        QFETCH(QString, query);
        auto engine = openWithExtension();
        // The company has to be set in the same session first, because the getter returns NULL
        // until then.
        engine->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"),
                        {{QStringLiteral("empresa"), 7.0, ParamType::Float}});
        const ResultSet r = engine->execute(query, {});
        QCOMPARE(r.columns[0].name, QStringLiteral("EMPRESA"));
        QCOMPARE(r.rows.size(), 1);
        // Read as an int because the result is the stored double in some queries and a whole
        // number in the last one.
        QCOMPARE(r.rows[0][0].toInt(), 7);
    }

    void blockRunsItsCallsInOrder()
    {
        auto engine = openWithExtension();
        // Both calls set the same state, so the value left at the end shows which one ran last: 1,
        // then 5. Line breaks, lower case and parameters named in the other case are covered as
        // well.
        engine->execute(QStringLiteral("begin\n  zelta.pkg_zelta.set_empresa(:a);\n  ZELTA.PKG_ZELTA.SET_EMPRESA(:b);\nend;"),
                        {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 5}});
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")), QVariant(5.0));
    }

    // Each session has its own private objects and package state.
    void sessionsAreIsolated()
    {
        // Both sessions log in through the same extension object. Values kept there instead of in
        // the session would mix.
        auto first = openWithExtension();
        auto second = openWithExtension();
        first->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(1); END;"), {});
        second->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(2); END;"), {});
        // Every attached ':memory:' database belongs to its own connection, so the second
        // session's staging table must stay empty.
        first->execute(QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)"), {});
        QCOMPARE(scalar(*first, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")), QVariant(1.0));
        QCOMPARE(scalar(*second, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")), QVariant(2.0));
        QCOMPARE(scalar(*first, QStringLiteral("SELECT COUNT(*) FROM ZELTA.CLAUSULA_IN")), QVariant(1LL));
        QCOMPARE(scalar(*second, QStringLiteral("SELECT COUNT(*) FROM ZELTA.CLAUSULA_IN")), QVariant(0LL));
    }

    // Both sessions work on the same schema files: one sees what the other wrote.
    void sessionsShareTheSchemaFiles()
    {
        auto first = openPlain();
        auto second = openPlain();
        first->execute(QStringLiteral("UPDATE ZELTA_VEN.PRODUTO SET DESCRICAO = 'Picanha Especial' WHERE SEQUENCIAL_PRODUTO = 10"), {});
        // The second session was opened before the update and reads the new text at once, so a
        // single statement is committed without a separate call.
        QCOMPARE(scalar(*second, QStringLiteral("SELECT DESCRICAO FROM ZELTA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 10")),
                 QVariant(QStringLiteral("Picanha Especial")));
        // Puts the old text back, since the schema files serve the whole class.
        first->execute(QStringLiteral("UPDATE ZELTA_VEN.PRODUTO SET DESCRICAO = 'Picanha' WHERE SEQUENCIAL_PRODUTO = 10"), {});
    }

    // The session's national-language settings, set by the extension's NLS procedure, drive the
    // conversions that have no explicit format.
    void sessionNlsSettings()
    {
        auto engine = openWithExtension();
        // G and D stand for the group and decimal signs of the session, and TO_CHAR without a
        // format uses the session's date format. FM drops the padding.
        const QString sql = QStringLiteral("SELECT TO_CHAR(1234.5, 'FM9G999D00') || ' ' || TO_CHAR(:d) FROM DUAL");
        const ParamList d = {{QStringLiteral("d"), at(2024, 3, 5, 8, 15)}};
        // The defaults before the procedure runs: a comma for groups, a point for decimals, and a
        // date without its time.
        QCOMPARE(scalar(*engine, sql, d), QVariant(QStringLiteral("1,234.50 05/03/2024")));
        engine->execute(QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;"), {});
        // The same text is run again and must follow the new settings, so nothing taken from the
        // old ones may remain in a prepared statement.
        QCOMPARE(scalar(*engine, sql, d), QVariant(QStringLiteral("1.234,50 05/03/2024 08:15")));
        // The settings work for reading too: with the comma as decimal sign '2,5' is 2.5, and
        // twice that is 5.
        QCOMPARE(scalar(*engine, QStringLiteral("SELECT TO_NUMBER('2,5') * 2 FROM DUAL")), QVariant(5.0));
    }

    // The engine answers to the driver id "SQLite" through Connection.
    void connectionOpensTheEngine()
    {
        // Makes the engine known to Connection for the whole process. The registration refers to
        // this test's extension, so it is withdrawn at the end.
        registerEmbeddedEngine(&m_extension);
        Connection connection;
        connection.setDriverId(QStringLiteral("SQLite"));
        connection.setParams({{QStringLiteral("Database"), m_folder.path()},
                              {QStringLiteral("User_Name"), QString::fromLatin1(TestExtension::kUser)},
                              {QStringLiteral("Password"), QString::fromLatin1(TestExtension::kPassword)}});
        connection.open();
        QVERIFY(connection.isOpen());
        const ResultSet r = connection.execute(QStringLiteral("SELECT SYSDATE \"Data\", USER FROM DUAL"));
        QCOMPARE(r.columns[0].name, QStringLiteral("Data"));
        QCOMPARE(r.columns[0].type, FieldType::DateTime);
        // USER gives the login name in upper case, here the very text that was passed in.
        QCOMPARE(r.rows[0][1], QVariant(QString::fromLatin1(TestExtension::kUser)));
        connection.close();
        // The password is changed while the connection is closed, and the next open must use the
        // new value. The refusal comes through Connection with its code, and the connection stays
        // closed.
        connection.setParam(QStringLiteral("Password"), QStringLiteral("outra"));
        QVERIFY(errorOf([&] { connection.open(); }).startsWith(QLatin1String("ORA-01017")));
        QVERIFY(!connection.isOpen());
        Connection::unregisterEngine(QStringLiteral("SQLite"));
    }

    void closedEngineRefusesStatements()
    {
        auto engine = openPlain();
        engine->close();
        QVERIFY(!engine->isOpen());
        // A statement after close must raise a DbError with a clear message instead of reaching a
        // closed SQLite handle.
        QVERIFY(errorOf([&] { engine->execute(QStringLiteral("SELECT 1 FROM DUAL"), {}); }).contains(QLatin1String("fechada")));
        engine->close();  // harmless
    }

    // 04/11/2018 under America/Sao_Paulo: the clock went from 23:59:59 to 01:00. The day is still
    // stored and read as that day: bound as a QDate it is its midnight, read back it is a valid
    // local time on that day (01:00, the instant the clock showed), never an invalid value.
    void dayWhoseMidnightTheClockSkipped()
    {
        // The zone is changed only for the life of this object, so it has to stay in scope until
        // the last check.
        const testsupport::ScopedTimeZone saoPaulo("America/Sao_Paulo");
        const QDate skipped(2018, 11, 4);
        // Confirms the premise: in this zone that day has no 00:00. Without the gap the checks
        // below would prove nothing.
        QVERIFY(!QDateTime(skipped, QTime(0, 0)).isValid());

        // A bare SQLite connection shows the text that a bound date turns into, without the
        // engine's own conversion of results.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        // Locals are destroyed in reverse order, so the statements declared below are gone before
        // this guard closes the database. SQLite refuses to close a connection that still has open
        // statements.
        const auto closeDb = qScopeGuard([db] { sqlite3_close(db); });
        platform::db::embedded::SqliteStatement select(db, QStringLiteral("SELECT ?1"));
        // Parameters count from 1 and result columns from 0, as in SQLite's own interface.
        select.bind(1, skipped);
        QVERIFY(select.step());
        QCOMPARE(select.value(0).toString(), QStringLiteral("2018-11-04 00:00:00"));

        auto engine = openPlain();
        const QVariant read = scalar(*engine, QStringLiteral("SELECT TO_DATE('04/11/2018', 'DD/MM/YYYY') FROM DUAL"));
        QCOMPARE(read.typeId(), int(QMetaType::QDateTime));
        QVERIFY(read.toDateTime().isValid());
        QCOMPARE(read.toDateTime().date(), skipped);
        QCOMPARE(read.toDateTime().time(), QTime(0, 0));  // that day at 00:00, never 01:00
        // The display text leaves the time out at midnight. Any other hour would show up here.
        QCOMPARE(platform::dateTimeText(read.toDateTime()), QStringLiteral("04/11/2018"));
        // Bound back, it is the same reading.
        platform::db::embedded::SqliteStatement again(db, QStringLiteral("SELECT ?1"));
        // The value read from the engine is bound again, and the text must be the same as for the
        // plain QDate, so reading and writing back does not move the day or the hour.
        again.bind(1, read);
        QVERIFY(again.step());
        QCOMPARE(again.value(0).toString(), QStringLiteral("2018-11-04 00:00:00"));
        // The same round trip through the engine: the date goes in as a parameter and is formatted
        // in SQL, where the hour must still be 00:00.
        const QVariant echoed = scalar(*engine, QStringLiteral("SELECT TO_CHAR(:d, 'DD/MM/YYYY HH24:MI') FROM DUAL"),
                                       {{QStringLiteral("d"), read, ParamType::DateTime}});
        QCOMPARE(echoed.toString(), QStringLiteral("04/11/2018 00:00"));
    }
};

// The tests need an event loop for qWait but no windows, so the main function is the one without a
// GUI application.
QTEST_GUILESS_MAIN(tst_EmbeddedEngine)
#include "tst_embedded_engine.moc"
