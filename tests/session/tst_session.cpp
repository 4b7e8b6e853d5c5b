// The session module against the recording Oracle stand-in: the exact statements of the session
// preparation and of the company selection, their order, and the default company rules.
#include "RecordingDriver.h"
#include "platform/db/Query.h"
#include "session/U_Global_Library.h"

#include <QtTest>

using namespace platform::db;

namespace {
// Opens the connections of a fresh TGlobal_Library in each test and checks the statements
// recorded. Opening DBXConnection runs the preparation, which sets the role, then the NLS
// parameters, then the company, so configure must supply the parameters and the role password
// before open is called. SQLconectionThreads takes the same parameters but runs no preparation.
// The recording driver is installed once for the class, and init clears its state before each new
// library.
const QString kRole = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
// The password is part of the statement's text and not a bind, so an error that quotes the
// statement would reveal it.
const QString kSetRole = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + kRole;
const QString kNls = QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
const QString kSetEmpresa = QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
}  // namespace

class TestSession : public QObject {
    Q_OBJECT
    TGlobal_Library *library = nullptr;

    void configure(const QVariant &defaultCompany)
    {
        auto *c = library->DBXConnection;
        c->setParam(QStringLiteral("Database"), QStringLiteral("ORCL"));
        c->setParam(QStringLiteral("User_Name"), QStringLiteral("zelta"));
        c->setParam(QStringLiteral("Password"), QStringLiteral("secret"));
        // An invalid variant leaves the parameter unset, which differs from setting it to blank
        // text; the data rows below try both.
        if (defaultCompany.isValid()) c->setParam(QStringLiteral("DEFAULT COMPANY"), defaultCompany.toString());
        library->setRolePassword(kRole);
    }

private slots:
    void initTestCase() { testsupport::recording::install(); }
    void cleanupTestCase() { testsupport::recording::uninstall(); }
    void init()
    {
        testsupport::recording::clear();
        // Needed as well because failingPreparationStep installs a lambda that refers to its own
        // local variables, which must not be called once that test has ended.
        testsupport::recording::setResponder({});
        library = new TGlobal_Library;
    }
    void cleanup() { delete library; }

    void connectionSettings()
    {
        QCOMPARE(library->DBXConnection->connectionName(), QStringLiteral("OracleConnection"));
        QCOMPARE(library->DBXConnection->driverId(), QStringLiteral("Ora"));
        QVERIFY(library->DBXConnection->ownMapRules());
        // Creating the library must not connect; both connections wait for an explicit open.
        QVERIFY(!library->SQLconectionThreads->isOpen());
        QVERIFY(!library->DBXConnection->isOpen());
    }

    void preparationOrderAndDefaultCompany_data()
    {
        QTest::addColumn<QVariant>("defaultCompany");
        QTest::addColumn<double>("applied");
        QTest::newRow("number") << QVariant(QStringLiteral("2")) << 2.0;
        // A missing, non-numeric or blank default gives 0, and the company statement is still sent
        // with that value.
        QTest::newRow("absent") << QVariant() << 0.0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("dois")) << 0.0;
        QTest::newRow("blank") << QVariant(QStringLiteral(" ")) << 0.0;
    }
    void preparationOrderAndDefaultCompany()
    {
        QFETCH(QVariant, defaultCompany);
        QFETCH(double, applied);
        configure(defaultCompany);
        library->DBXConnection->open();
        QCOMPARE(testsupport::recording::statementTexts(), (QStringList{kSetRole, kNls, kSetEmpresa}));
        const QVariant bound = testsupport::recording::statements().last().binds.value(QStringLiteral(":empresa"));
        // The parameter is stored as text, but the bind must be a Double: "2" arrives as 2.0.
        QCOMPARE(bound.typeId(), QMetaType::Double);
        QCOMPARE(bound.toDouble(), applied);
    }

    void reconnectReturnsToDefaultCompany()
    {
        configure(QStringLiteral("3"));
        library->DBXConnection->open();
        // Changes the company of the current session only. The DEFAULT COMPANY parameter stays 3,
        // and the next open goes back to it.
        library->SetEmpresa(7);
        QCOMPARE(testsupport::recording::statements().last().binds.value(QStringLiteral(":empresa")).toDouble(), 7.0);
        library->DBXConnection->close();
        // Without this, the statements of the first open and of SetEmpresa would still be in the
        // list, and the checks would not speak of the second open alone.
        testsupport::recording::clear();
        library->DBXConnection->open();
        QCOMPARE(testsupport::recording::statementTexts().last(), kSetEmpresa);
        QCOMPARE(testsupport::recording::statements().last().binds.value(QStringLiteral(":empresa")).toDouble(), 3.0);
    }

    // A failing step stops the preparation, leaves the connection closed, and its message never
    // carries the role's password.
    void failingPreparationStep_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("statementsRun");
        // The count includes the failing statement, so a failure at the second step gives 2 and
        // shows that the company was never set.
        QTest::newRow("role") << kSetRole << 1;
        QTest::newRow("nls") << kNls << 2;
        QTest::newRow("company") << kSetEmpresa << 3;
    }
    void failingPreparationStep()
    {
        QFETCH(QString, failing);
        QFETCH(int, statementsRun);
        testsupport::recording::setResponder([&](const testsupport::recording::Statement &s) {
            testsupport::recording::Answer a;
            // A driver that echoes the statement's text would echo the role's password too.
            if (s.sql == failing) a.error = QStringLiteral("ORA-01979: failed: ") + s.sql;
            return a;
        });
        configure(QStringLiteral("1"));
        try {
            library->DBXConnection->open();
            QFAIL("the connect should have failed");
        } catch (const DbError &e) {
            // The start of the driver's message must survive, so the password is removed without
            // losing the Oracle error code.
            QVERIFY(e.message().startsWith(QStringLiteral("ORA-01979")));
            QVERIFY(!e.message().contains(kRole));
            // The exception also carries the statement, a second place where the password could
            // appear.
            QVERIFY(!e.statement().contains(kRole));
        }
        // For the role step this is 1: neither the NLS block nor the company selection may follow
        // a failed SET ROLE.
        QCOMPARE(testsupport::recording::statements().size(), statementsRun);
        QVERIFY(!library->DBXConnection->isOpen());
    }

    void missingRolePasswordIsAClearError()
    {
        configure(QStringLiteral("1"));
        // Undoes only the role password that configure has just set, so it is the one thing
        // missing when open is called.
        library->setRolePassword(QString());
        QVERIFY_THROWS_EXCEPTION(platform::Error, library->DBXConnection->open());
        // The missing password must be noticed before anything is sent, not through a failing SET
        // ROLE.
        QVERIFY(testsupport::recording::statements().isEmpty());
    }

    void threadConnectionCopiesParametersWithoutPreparation()
    {
        configure(QStringLiteral("4"));
        // Opened on its own; the test never opens the main connection, so the parameters cannot
        // depend on that.
        library->SQLconectionThreads->open();
        const auto params = library->SQLconectionThreads->params();
        QCOMPARE(library->SQLconectionThreads->param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("4"));
        QCOMPARE(library->SQLconectionThreads->param(QStringLiteral("Password")), QStringLiteral("secret"));
        // EnableBCD must come last, after the parameters copied from the main connection.
        QCOMPARE(params.last(), (QPair<QString, QString>{QStringLiteral("EnableBCD"), QStringLiteral("False")}));
        // Neither role, NLS nor company statement runs for this connection.
        QVERIFY(testsupport::recording::statements().isEmpty());
        QCOMPARE(library->SQLconectionThreads->connectionName(), QStringLiteral("OracleConnection"));
    }

    // The mapping rules, applied to columns as Oracle reports them.
    void mappingRules_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("delivered");
        QTest::newRow("NUMBER(10,2)") << int(FieldType::FmtBcd) << 10 << 2 << int(FieldType::Double);
        // The integer rows follow the digits that fit: 99 fits a signed byte, 9999 an Int16 and
        // 99999999 an Int32. Ten digits can exceed the Int32 limit of 2147483647, so that column
        // keeps its type.
        QTest::newRow("NUMBER(2)") << int(FieldType::Bcd) << 2 << 0 << int(FieldType::SByte);
        QTest::newRow("NUMBER(4)") << int(FieldType::Bcd) << 4 << 0 << int(FieldType::Int16);
        QTest::newRow("NUMBER(8)") << int(FieldType::Bcd) << 8 << 0 << int(FieldType::Int32);
        QTest::newRow("NUMBER(10) keeps the driver's") << int(FieldType::Bcd) << 10 << 0 << int(FieldType::Bcd);
        QTest::newRow("DATE") << int(FieldType::DateTime) << 0 << 0 << int(FieldType::DateTime);
        QTest::newRow("VARCHAR2") << int(FieldType::String) << 0 << 0 << int(FieldType::String);
    }
    void mappingRules()
    {
        QFETCH(int, source);
        QFETCH(int, precision);
        QFETCH(int, scale);
        QFETCH(int, delivered);
        ResultSet result;
        // The result is built by hand and the rules are applied directly. No connection is opened
        // and configure is not called, so the rules must be in place once the library is
        // constructed.
        result.columns = {{QStringLiteral("C"), FieldType(source), precision, scale}};
        result.rows = {{QVariant(12.0)}};
        library->DBXConnection->applyMapRules(result);
        // Only the column's type is checked here, not what becomes of the value 12.0.
        QCOMPARE(int(result.columns[0].type), delivered);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
