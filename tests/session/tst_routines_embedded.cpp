// The database routines on the embedded ERP: real rows, real staging table, two sessions.
#include "erp/EmbeddedErp.h"
#include "erp/sample/SampleErp.h"
#include "platform/db/Query.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QTemporaryDir>
#include <functional>
#include <QtTest>

using namespace platform::db;

namespace {
// False covers two cases: nothing was thrown, or a platform::Error that is not a DbError. A caller
// that needs to know an error occurred must check that separately. Other exception types pass
// through.
bool throwsDbError(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const DbError &) {
        return true;
    } catch (const platform::Error &) {
    }
    return false;
}
// The sample is generated for this login and connect() opens it with the same values, so the two
// places must change together.
const QString kText = QStringLiteral("USER NAME=R20DEMO\nPASSWORD=Desossa#2024\nROLE PASSWORD=ZR90Q6NP5A3LE1H3KL9GZ0QO8QH0T\n");
}

class TestRoutinesEmbedded : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Opens a session on the generated sample, so the sample must exist first. The parameters and
    // the role password are set before open(). Sessions made here share one database and differ
    // only in company.
    void connect(TGlobal_Library &library, const QString &company)
    {
        auto *c = library.DBXConnection;
        c->setDriverId(QStringLiteral("SQLite"));
        c->setParam(QStringLiteral("Database"), dir.filePath(QStringLiteral("erp")));
        c->setParam(QStringLiteral("User_Name"), QStringLiteral("R20DEMO"));
        c->setParam(QStringLiteral("Password"), QStringLiteral("Desossa#2024"));
        c->setParam(QStringLiteral("DEFAULT COMPANY"), company);
        library.setRolePassword(QStringLiteral("ZR90Q6NP5A3LE1H3KL9GZ0QO8QH0T"));
        c->open();
    }

    // The staged rows of one key as "column:value" texts, in insertion order.
    static QStringList staged(Connection *c, int key)
    {
        Query q(c);
        q.setSql({QStringLiteral("SELECT NUMERO, CARACTER, DATA FROM ZELTA.CLAUSULA_IN WHERE CHAVE = :K ORDER BY ROWID")});
        q.setParam(QStringLiteral("K"), key, ParamType::Integer);
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next()) {
            // Each filled column adds its own text, and a row with all three null adds none. The
            // number of texts therefore equals the number of rows only while each row fills
            // exactly one column. 4.0 is printed as "4".
            if (!q.field(0).isNull()) rows << QStringLiteral("NUMERO:") + QString::number(q.field(0).asFloat());
            if (!q.field(1).isNull()) rows << QStringLiteral("CARACTER:") + q.field(1).asString();
            if (!q.field(2).isNull())
                rows << QStringLiteral("DATA:") + q.field(2).asDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        return rows;
    }

private slots:
    // The order matters: the embedded ERP is installed, the sample is written to the folder, and
    // only then is the session opened on it. The routines under test take no session argument, so
    // Global_Library must be set before any test runs.
    void initTestCase()
    {
        erp::installEmbeddedErp();
        erp::sample::SampleOptions options;
        options.folder = dir.filePath(QStringLiteral("erp"));
        options.login = erp::parseConnectionText(kText);
        erp::sample::generateSampleErp(options);
        Global_Library = new TGlobal_Library;
        connect(*Global_Library, QStringLiteral("1"));
    }
    void cleanupTestCase()
    {
        // The session ends while its folder still exists, because dir is removed only with the
        // test object.
        delete Global_Library;
        Global_Library = nullptr;
    }

    // The type of the value picks the column: a number goes to NUMERO, text to CARACTER, a date to
    // DATA. Clearing a key removes all its rows.
    void stagingWritesTheColumnOfEachType()
    {
        LimpaClausulaIn(9);
        LimpaClausulaIn(9);  // a key with no rows: nothing to do, no error
        InsereClausulaIn(9, 4.0);
        InsereClausulaIn(9, 4.0);  // no duplicate check
        InsereClausulaIn(9, QStringLiteral("MI"));
        InsereClausulaIn(9, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(staged(Global_Library->DBXConnection, 9),
                 (QStringList{"NUMERO:4", "NUMERO:4", "CARACTER:MI", "DATA:2024-03-05T00:00:00"}));
        // A bool fits none of the three columns and is refused. The next check shows the error is
        // not a DbError, and the count of 4 after it shows that neither refused call left a row.
        QVERIFY_THROWS_EXCEPTION(platform::Error, InsereClausulaIn(9, QVariant(true)));
        QVERIFY(!throwsDbError([] { InsereClausulaIn(9, QVariant(true)); }));  // not the database's failure
        QCOMPARE(staged(Global_Library->DBXConnection, 9).size(), 4);
        LimpaClausulaIn(9);
        QVERIFY(staged(Global_Library->DBXConnection, 9).isEmpty());
    }

    // A list stages the same rows as value by value, in its order.
    void stagingAList()
    {
        LimpaClausulaIn(8);
        const QVariantList values{4.0, 4.0, QStringLiteral("MI"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 7};
        // Staging one by one gives the reference result that the list call must reproduce,
        // duplicates and order included. The plain int 7 lands in NUMERO like the doubles.
        for (const QVariant &value : values) InsereClausulaIn(8, value);
        const QStringList oneByOne = staged(Global_Library->DBXConnection, 8);
        LimpaClausulaIn(8);
        InsereClausulaInLista(8, values);
        QCOMPARE(staged(Global_Library->DBXConnection, 8), oneByOne);
        QCOMPARE(oneByOne, (QStringList{"NUMERO:4", "NUMERO:4", "CARACTER:MI", "DATA:2024-03-05T00:00:00", "NUMERO:7"}));
        // The 1.0 alone would be accepted, but the qint64 after it is refused. The count stays at
        // 5, not 6, so a list with one bad value stages nothing.
        QVERIFY_THROWS_EXCEPTION(platform::Error, InsereClausulaInLista(8, {1.0, QVariant(qint64(2))}));
        QCOMPARE(staged(Global_Library->DBXConnection, 8).size(), 5);
        LimpaClausulaIn(8);
    }

    // Both sessions use key 1 in the same table of the same database, yet each reads back only its
    // own row: 111 in one, 222 in the other.
    void twoSessionsNeverSeeEachOthersRows()
    {
        TGlobal_Library other;
        connect(other, QStringLiteral("2"));
        LimpaClausulaIn(1);
        InsereClausulaIn(1, 111);
        QVERIFY(staged(other.DBXConnection, 1).isEmpty());
        // InsereClausulaIn writes through Global_Library, so the second session's row needs its
        // own statement on its own connection.
        Query q(other.DBXConnection);
        q.setSql({QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 1 , 222 )")});
        q.execSql();
        QCOMPARE(staged(Global_Library->DBXConnection, 1), QStringList{"NUMERO:111"});
        QCOMPARE(staged(other.DBXConnection, 1), QStringList{"NUMERO:222"});
    }

    // Starts from company 1, chosen when the session was opened. SetEmpresa changes which company
    // the next logo call reads, without a reconnect.
    void companySelectionAndLogo()
    {
        QCOMPARE(EmpresaAtual(), 1);
        QImage logo = GetLogotipoEmpresa();
        QVERIFY(!logo.isNull());
        Global_Library->SetEmpresa(4);  // a company without a logo
        QCOMPARE(EmpresaAtual(), 4);
        QVERIFY(GetLogotipoEmpresa().isNull());
        Global_Library->SetEmpresa(5);  // keeps its logo as PNG: not a bitmap
        QVERIFY(GetLogotipoEmpresa().isNull());
        // Later tests share this session, so company 1 is put back.
        Global_Library->SetEmpresa(1);
    }

    void buscaCampo()
    {
        Query any(Global_Library->DBXConnection);
        any.setSql({QStringLiteral("SELECT CODIGO_PRODUTO, DESCRICAO FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO")});
        any.open();
        QVERIFY(!any.isEmpty());
        // The first product read directly supplies both the key and the expected description, so
        // the test does not depend on particular sample data.
        const double code = any.field(0).asFloat();
        QCOMPARE(BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("CODIGO_PRODUTO"), QString(), code).toString(),
                 any.field(1).asString());
        // No product has the code -1, and a missing row must give a null value rather than an
        // error.
        QVERIFY(BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_PRODUTO"), QString(), -1.0).isNull());
        // A condition that no row meets: not found.
        QVERIFY(BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("1 = 0"), code).isNull());
    }

    void serverClockHasWholeSeconds()
    {
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QDateTime server = GetDataHoraServidor();
        QVERIFY(server.isValid());
        QCOMPARE(server.time().msec(), 0);
        // The server time has no milliseconds, so the lower bound drops them too. At 10:00:05.700,
        // before is 10:00:04.700 and the bound 10:00:04.000; a server answer of 10:00:05.000
        // passes. The upper bound allows one second for clock differences.
        QVERIFY(server >= before.addMSecs(-before.time().msec()));
        QVERIFY(server <= QDateTime::currentDateTime().addSecs(1));
    }
};

// No GUI application is needed, since QImage works without one.
QTEST_GUILESS_MAIN(TestRoutinesEmbedded)
#include "tst_routines_embedded.moc"
