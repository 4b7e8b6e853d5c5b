// The embedded engine's Oracle rewriter: it leaves literals, quoted names and comments exactly as
// written, and rewrites only its closed list of Oracle-only forms.
#include "platform/db/DbTypes.h"
#include "platform/db/embedded/OracleRewriter.h"

#include <QRegularExpression>
#include <QTest>

using namespace platform::db;
using namespace platform::db::embedded;

namespace {
// The expected strings in the rows depend on these values, so changing one here means changing the
// rows that show it.
RewriteContext context()
{
    RewriteContext c;
    c.userName = QStringLiteral("ZELTA_ADMIN");
    // Stored in upper case while the rows write :n, so a parameter is looked up by its upper-cased
    // name. A name in this list counts as a number in comparisons; :s is not in it and stays a
    // plain ?1.
    c.numberParameters = {QStringLiteral("N")};
    // Keys are upper case too, yet zelta.Pkg.f has to find PKG_F: routine names match in whatever
    // case the SQL uses.
    c.routines = {{QStringLiteral("ZELTA.PKG.F"), QStringLiteral("PKG_F")},
                  {QStringLiteral("ZELTA.PKG.P"), QStringLiteral("PKG_P")}};
    return c;
}
}  // namespace

// Qt Test pairs each slot with the _data function of the same name and runs it once per row. The
// checks compare whole strings, so a change in spacing or parentheses in the rewriter's output
// fails a row even when the SQL means the same.
class tst_EmbeddedRewriter : public QObject {
    Q_OBJECT

private slots:
    void literalsQuotedNamesAndCommentsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("literal") << "SELECT 'SYSDATE || USER / 0 - 1' AS \"a/b\" FROM DUAL";
        QTest::newRow("line comment") << "SELECT X FROM T -- SYSDATE || USER / 0\n";
        QTest::newRow("block comment") << "SELECT /* a || b, USER, 1/0, :p, '' */ X FROM T";
        QTest::newRow("quoted names") << "SELECT \"USER\", \"SYSDATE\", \"ZELTA\".\"X\" FROM T";
        // The doubled quote keeps the literal open, so :p inside it is not a parameter and --
        // starts no comment.
        QTest::newRow("doubled quote") << "SELECT 'it''s :p -- no', q FROM T WHERE A = 'x' AND B LIKE 'y%'";
        // After a dot, SYSDATE and USER are column names, not the clock and the user.
        QTest::newRow("qualified column") << "SELECT T.SYSDATE, T.USER FROM T";
        // The odd blanks and the line break must survive: untouched SQL is not laid out anew.
        QTest::newRow("insert") << "INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \nNUMERO ) VALUES ( 1 , 2 )";
    }

    void literalsQuotedNamesAndCommentsAreLeftAlone()
    {
        QFETCH(QString, sql);
        const RewrittenCommand c = rewriteOracleSql(sql, context());
        QCOMPARE(c.kind, RewrittenCommand::Kind::Statement);
        // QCOMPARE leaves the function when it fails, so statements[0] below is not read from an
        // empty list.
        QCOMPARE(c.statements.size(), 1);
        QCOMPARE(c.statements[0].sql, sql);
        QVERIFY(c.statements[0].parameters.isEmpty());
    }

    void oracleFormsAreRewritten_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("concatenation") << "SELECT a || b || 'c' FROM t" << "SELECT ORACLE_CONCAT(a, b, 'c') FROM t";
        // + and || have the same rank and group from the left: a + b is the first operand of the
        // concatenation, while c * d binds tighter and is the second.
        QTest::newRow("concatenation ranks with +")
            << "SELECT a + b || c * d FROM t" << "SELECT ORACLE_CONCAT(ORACLE_ADD(a, b), c * d) FROM t";
        // Only the divisor is wrapped. The * 2 stays outside the call, so the quotient is still
        // multiplied afterwards.
        QTest::newRow("division") << "SELECT SUM(x) / SUM(y) * 2 FROM t" << "SELECT SUM(x) / ORACLE_DIVISOR(SUM(y)) * 2 FROM t";
        QTest::newRow("subtraction") << "SELECT a - -b FROM t" << "SELECT ORACLE_SUB(a, -b) FROM t";
        QTest::newRow("delete without from") << "DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave"
                                             << "DELETE FROM ZELTA.CLAUSULA_IN WHERE CHAVE = ?1";
        QTest::newRow("parameters") << "SELECT :x, :X, :y FROM DUAL" << "SELECT ?1, ?1, ?2 FROM DUAL";
        QTest::newRow("empty literal") << "SELECT NVL(a, '') FROM t" << "SELECT NVL(a, NULL) FROM t";
        // Oracle sorts NULL above every value, hence last when ascending and first when
        // descending. An explicit NULLS clause is kept.
        QTest::newRow("order by") << "SELECT A FROM T ORDER BY A, B DESC, C NULLS FIRST"
                                  << "SELECT A FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST, C NULLS FIRST";
        // SYSDATE takes a parameter number of its own, although the SQL names no parameter; USER
        // becomes a literal from the context.
        QTest::newRow("clock and user") << "SELECT SYSDATE, user FROM DUAL" << "SELECT ?1, 'ZELTA_ADMIN' FROM DUAL";
        // Oracle lets a call without arguments drop its parentheses, so they are added.
        QTest::newRow("routines") << "SELECT ZELTA.PKG.F, zelta.Pkg.f(1) FROM DUAL" << "SELECT PKG_F(), PKG_F(1) FROM DUAL";
        QTest::newRow("date literal") << "SELECT DATE '2024-03-05' FROM DUAL" << "SELECT '2024-03-05 00:00:00' FROM DUAL";
        // Texts in DD/MM/YYYY order would compare by day first. With the year in front, comparing
        // the texts gives the order of the dates.
        QTest::newRow("compared date literal") << "SELECT 1 FROM T WHERE D BETWEEN '01/03/2024' AND '31/03/2024'"
                                               << "SELECT 1 FROM T WHERE D BETWEEN '2024-03-01 00:00:00' AND '2024-03-31 00:00:00'";
        QTest::newRow("national literal") << "SELECT N'ação' FROM DUAL" << "SELECT 'ação' FROM DUAL";
        QTest::newRow("minus") << "SELECT 1 FROM DUAL MINUS SELECT 2 FROM DUAL" << "SELECT 1 FROM DUAL EXCEPT SELECT 2 FROM DUAL";
        // DECODE becomes a CASE that evaluates only what it returns, typed by its first search and result.
        QTest::newRow("decode") << "SELECT DECODE(a, 1, 'x', 2, b, 'z') FROM t"
                                << "SELECT CASE WHEN ORACLE_DECODE_MATCH(a, 1, 1) THEN 'x' WHEN ORACLE_DECODE_MATCH(a, 2, 1) "
                                   "THEN ORACLE_DECODE_RESULT(b, 'x') ELSE ORACLE_DECODE_RESULT('z', 'x') END FROM t";
        // In the row above, the literals 1 and 'x' are repeated as models for the type. Here the
        // first search and the first result are calls, so no model is passed and f(1) and g(2)
        // each appear once.
        QTest::newRow("decode with an expression as model")
            << "SELECT DECODE(a, f(1), g(2), 3) FROM t"
            << "SELECT CASE WHEN ORACLE_DECODE_MATCH(a, f(1)) THEN g(2) ELSE 3 END FROM t";
        // Without a default there is no ELSE, so a value that matches nothing gives NULL. The
        // inner DECODE takes its own first search, 2, as its model.
        QTest::newRow("decode without default, nested")
            << "SELECT DECODE(a, 1, DECODE(b, 2, 'y')) FROM t"
            << "SELECT CASE WHEN ORACLE_DECODE_MATCH(a, 1, 1) THEN CASE WHEN ORACLE_DECODE_MATCH(b, 2, 2) THEN 'y' END END FROM t";
        QTest::newRow("decode with too few arguments") << "SELECT DECODE(a, 1) FROM t" << "SELECT DECODE(a, 1) FROM t";
        // A number compared with anything else: numeric affinity, and the other side checked first.
        QTest::newRow("column and number") << "SELECT 1 FROM t WHERE c = 1234 AND d <> -5"
                                           << "SELECT 1 FROM t WHERE (ORACLE_NUMBER_CHECK(c) AND c = CAST(1234 AS NUMERIC)) "
                                              "AND (ORACLE_NUMBER_CHECK(d) AND d <> CAST(-5 AS NUMERIC))";
        // The check covers the whole other operand, here the concatenation, and the comparison
        // keeps its operands in their written order.
        QTest::newRow("number parameter first") << "SELECT 1 FROM t WHERE :n >= t.c || 'x'"
                                                << "SELECT 1 FROM t WHERE (ORACLE_NUMBER_CHECK(ORACLE_CONCAT(t.c, 'x')) AND "
                                                   "CAST(?1 AS NUMERIC) >= ORACLE_CONCAT(t.c, 'x'))";
        QTest::newRow("text parameter") << "SELECT 1 FROM t WHERE c = :s" << "SELECT 1 FROM t WHERE c = ?1";
        // Both sides are known to be numbers, so there is nothing to check or cast.
        QTest::newRow("two numbers") << "SELECT 1 FROM t WHERE :n = 1" << "SELECT 1 FROM t WHERE ?1 = 1";
        // A list in a WHERE conjunct whose column a parameter pins is looked up, not built at each
        // execution; elsewhere it stays.
        const QString list = QStringLiteral("(SELECT N FROM ZELTA.L WHERE K = :k)");
        // The list's own condition goes in parentheses, so an OR inside it could not absorb the
        // added N = T.A.
        QTest::newRow("pinned list conjunct")
            << "SELECT X FROM T WHERE T.A = :a AND T.A IN " + list
            << "SELECT X FROM T WHERE T.A = ?1 AND EXISTS (SELECT 1 FROM ZELTA.L WHERE (K = ?2) AND N = T.A)";
        // The first AND belongs to BETWEEN and does not end a conjunct. The pin may follow the
        // list and may have the parameter on its left.
        QTest::newRow("pinned after, list after BETWEEN")
            << "SELECT X FROM T WHERE T.D BETWEEN :a AND :b AND T.A IN (SELECT L.N FROM ZELTA.L L WHERE L.K = :k) AND :p = T.A"
            << "SELECT X FROM T WHERE T.D BETWEEN ?1 AND ?2 AND EXISTS (SELECT 1 FROM ZELTA.L L WHERE (L.K = ?3) AND L.N = T.A) "
               "AND ?4 = T.A";
        // Builds the expected text of the rows that keep their list, where numbering is the only
        // change: with :p, then :c, then :k, they become ?1, ?2 and ?3.
        const auto numbered = [](QString sql) {  // parameters numbered in order of first appearance
            QStringList names;
            static const QRegularExpression param(QStringLiteral(":([a-z]+)"));
            for (auto m = param.globalMatch(sql); m.hasNext();) {
                const QString name = m.next().captured(1);
                if (!names.contains(name)) names << name;
            }
            // This is a plain text replacement, so no parameter name in these rows may begin with
            // another one: :a would also change the start of :ab.
            for (int n = 0; n < names.size(); ++n) sql.replace(":" + names[n], QStringLiteral("?%1").arg(n + 1));
            return sql;
        };
        // Conditions that must keep their IN, for instance under OR or NOT, as the upper bound of
        // a BETWEEN, with an unqualified column, or on another column than the pinned one. In the
        // L.A entry the subquery reads a table also called L, so L.A moved inside it would mean
        // the inner table.
        for (const char *kept : {"T.C = :c OR T.A IN %1", "NOT T.A IN %1", "T.A NOT IN %1", "(T.A IN %1)",
                                 "T.D BETWEEN :c AND T.A IN %1", "A IN %1", "L.A = :c AND L.A IN (SELECT N FROM L WHERE K = :k)",
                                 "T.B IN %1", "(CASE WHEN T.A IN %1 THEN 1 END) IS NOT NULL"}) {
            // T.A is pinned in front of each condition, so a list on T.A is kept because of where
            // it stands and not for lack of a pin.
            const QString sql = "SELECT X FROM T WHERE T.A = :p AND " + QString::fromUtf8(kept).arg(list);
            QTest::newRow(kept) << sql << numbered(sql);
        }
        QTest::newRow("list not pinned") << "SELECT X FROM T WHERE T.A IN " + list << numbered("SELECT X FROM T WHERE T.A IN " + list);
        // As a value, IN can be NULL, which EXISTS cannot return.
        QTest::newRow("list as a value") << "SELECT T.A IN " + list + " FROM T WHERE T.A = :p"
                                         << numbered("SELECT T.A IN " + list + " FROM T WHERE T.A = :p");
        // A comparison added to the WHERE would filter rows before MAX and GROUP BY and change the
        // result.
        QTest::newRow("list with grouping") << "SELECT X FROM T WHERE T.A = :p AND T.A IN (SELECT MAX(N) FROM ZELTA.L GROUP BY K)"
                                            << "SELECT X FROM T WHERE T.A = ?1 AND T.A IN (SELECT MAX(N) FROM ZELTA.L GROUP BY K)";
        // The check would repeat the subquery as its argument, so it is left out and only the
        // number is cast.
        QTest::newRow("subquery is not run twice") << "SELECT 1 FROM t WHERE (SELECT MAX(c) FROM u) = 7"
                                                   << "SELECT 1 FROM t WHERE (SELECT MAX(c) FROM u) = CAST(7 AS NUMERIC)";
    }

    void oracleFormsAreRewritten()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const RewrittenCommand c = rewriteOracleSql(sql, context());
        QCOMPARE(c.statements.size(), 1);
        QCOMPARE(c.statements[0].sql, expected);
    }

    void parametersAreNumberedByDistinctName()
    {
        const RewrittenCommand c = rewriteOracleSql(QStringLiteral("SELECT :x, :X, ':z', :y FROM DUAL"), context());
        // The list position gives the number: X is ?1 and Y is ?2. The :z inside a literal does
        // not count.
        QCOMPARE(c.statements[0].parameters, (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    }

    void blockBecomesItsCalls()
    {
        // NULL; yields no statement. Each call is a statement with its own numbering, so :b is ?1
        // again in the second.
        const RewrittenCommand c =
            rewriteOracleSql(QStringLiteral("BEGIN ZELTA.PKG.P(:a); NULL; zelta.pkg.p(:b, 2);\nEND;"), context());
        QCOMPARE(c.kind, RewrittenCommand::Kind::Block);
        QCOMPARE(c.statements.size(), 2);
        QCOMPARE(c.statements[0].sql, QStringLiteral("SELECT PKG_P(?1)"));
        QCOMPARE(c.statements[0].parameters, QStringList{QStringLiteral("A")});
        QCOMPARE(c.statements[1].sql, QStringLiteral("SELECT PKG_P(?1, 2)"));
        QCOMPARE(c.statements[1].parameters, QStringList{QStringLiteral("B")});
    }

    void setRoleKeepsThePasswordOutOfMessages()
    {
        const QString sql = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY Abc123");
        const RewrittenCommand c = rewriteOracleSql(sql, context());
        QCOMPARE(c.kind, RewrittenCommand::Kind::SetRole);
        QCOMPARE(c.role, QStringLiteral("ZELTA_USER"));
        QCOMPARE(c.rolePassword, QStringLiteral("Abc123"));
        QCOMPARE(statementForMessages(sql), QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ****"));
        try {
            // The extra word makes the command invalid. The error must hide the password in its
            // message and in the statement it carries.
            rewriteOracleSql(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY Abc123 extra"), context());
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(!e.statement().contains(QLatin1String("Abc123")));
            QVERIFY(!e.message().contains(QLatin1String("Abc123")));
        }
    }
};

QTEST_GUILESS_MAIN(tst_EmbeddedRewriter)
#include "tst_embedded_rewriter.moc"
