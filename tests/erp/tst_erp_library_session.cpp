// The library's session module and database routines on the sample ERP, with the demo's connection
// values: the contract between the library and the embedded ERP.
#include "erp/EmbeddedErp.h"
#include "support/ErpTestFolder.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QTest>

using platform::db::DbError;

// Runs the session module and the database routines against one sample ERP folder shared by the
// whole test case. The folder is made once, while Global_Library is built anew around each test
// and handed over still closed. Each test opens the connection itself, which leaves room to change
// a setting first, and the routines then find that connection through the global pointer.
class tst_ErpLibrarySession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void connectsWithTheDemoValues();
    void companiesAndTheirLogos_data();
    void companiesAndTheirLogos();
    void wrongRolePasswordFailsTheConnect();
    void productLookupAndStaging();

private:
    std::unique_ptr<testsupport::ErpTestFolder> m_erp;
    erp::ErpLogin m_login;
};

void tst_ErpLibrarySession::initTestCase()
{
    erp::installEmbeddedErp();
    m_erp = std::make_unique<testsupport::ErpTestFolder>();
    m_login = testsupport::ErpTestFolder::demoLogin();
}

void tst_ErpLibrarySession::init()
{
    // QTest calls this before each data row too, so no company choice or password carries over
    // from one row to the next.
    Global_Library = new TGlobal_Library;
    auto *connection = Global_Library->DBXConnection;
    // Replaces the driver id set by the constructor. The after-connect hook stays, so open() runs
    // the library's own session preparation on the embedded engine.
    connection->setDriverId(QStringLiteral("SQLite"));
    connection->setParam(QStringLiteral("Database"), m_erp->folder());
    connection->setParam(QStringLiteral("User_Name"), m_login.user);
    connection->setParam(QStringLiteral("Password"), m_login.password);
    connection->setParam(QStringLiteral("DEFAULT COMPANY"), QString::number(m_login.defaultCompany));
    Global_Library->setRolePassword(m_login.rolePassword);
}

void tst_ErpLibrarySession::cleanup()
{
    delete Global_Library;
    // With a null pointer, a routine called between tests throws instead of using a deleted
    // object.
    Global_Library = nullptr;
}

void tst_ErpLibrarySession::connectsWithTheDemoValues()
{
    Global_Library->DBXConnection->open();
    // The test never calls SetEmpresa: the hook does, as its last step, from DEFAULT COMPANY.
    QCOMPARE(EmpresaAtual(), 1);
    const QDateTime server = GetDataHoraServidor();
    // The difference is signed, hence qAbs; clocks two hours apart in either direction still pass.
    QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 3 * 3600);
}

void tst_ErpLibrarySession::companiesAndTheirLogos_data()
{
    QTest::addColumn<double>("company");
    // Empty when SetEmpresa must succeed, otherwise the exact message it must throw.
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("hasLogo");
    QTest::newRow("default") << 1.0 << QString() << true;
    QTest::newRow("other plant") << 2.0 << QString() << true;
    QTest::newRow("no logo") << 4.0 << QString() << false;
    QTest::newRow("logo not a bitmap") << 5.0 << QString() << false;
    QTest::newRow("not allowed") << 3.0 << QStringLiteral("ORA-20002: Usuário R20DEMO sem permissão para a empresa 3.")
                                 << true;  // the default company stays
}

void tst_ErpLibrarySession::companiesAndTheirLogos()
{
    QFETCH(double, company);
    QFETCH(QString, error);
    QFETCH(bool, hasLogo);
    Global_Library->DBXConnection->open();
    try {
        Global_Library->SetEmpresa(company);
        // Reached only when SetEmpresa did not throw, so a row that expects an error fails here.
        QVERIFY(error.isEmpty());
        QCOMPARE(EmpresaAtual(), int(company));
    } catch (const DbError &e) {
        QCOMPARE(e.message(), error);
        QCOMPARE(EmpresaAtual(), m_login.defaultCompany);
    }
    const QImage logo = GetLogotipoEmpresa();
    // GetLogotipoEmpresa gives a null image both for a missing logo and for bytes that are no
    // bitmap, so companies 4 and 5 expect the same result.
    QCOMPARE(!logo.isNull(), hasLogo);
    if (hasLogo)
        QCOMPARE(logo.size(), QSize(240, 120));
}

void tst_ErpLibrarySession::wrongRolePasswordFailsTheConnect()
{
    // Changes nothing but the letter case, so the role password must be compared with case. It has
    // to be set before open(), which is when the hook reads it.
    Global_Library->setRolePassword(m_login.rolePassword.toLower());
    try {
        Global_Library->DBXConnection->open();
        QFAIL("connected with a wrong role password");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("ORA-01979: missing or invalid password for role 'ZELTA_USER'"));
        QVERIFY(!e.statement().contains(m_login.rolePassword.toLower()));
    }
    // An exception from the hook must leave the connection closed, not open without its role.
    QVERIFY(!Global_Library->DBXConnection->isOpen());
}

void tst_ErpLibrarySession::productLookupAndStaging()
{
    Global_Library->DBXConnection->open();
    // The key is a double, so BuscaCampo binds it as Float.
    QCOMPARE(BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                        QString(), 2003.0),
             QVariant(QStringLiteral("FILÉ MIGNON BOVINO RESFRIADO")));
    QVERIFY(BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                       QString(), 9999.0).isNull());
    InsereClausulaIn(3, QStringLiteral("UE"));
    InsereClausulaIn(3, QStringLiteral("MI"));
    // This row under another key goes to NUMERO and acts as the control: the final count of 1
    // shows that LimpaClausulaIn(3) removed both rows of key 3 and left this one.
    InsereClausulaIn(1, 101.0);
    const auto rows = Global_Library->DBXConnection->execute(
        QStringLiteral("SELECT CARACTER FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 3 ORDER BY CARACTER")).rows;
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value(0).toString(), QStringLiteral("MI"));
    LimpaClausulaIn(3);
    QCOMPARE(Global_Library->DBXConnection->execute(QStringLiteral("SELECT COUNT(*) FROM ZELTA.CLAUSULA_IN"))
                 .rows.first().value(0).toInt(), 1);
}

QTEST_MAIN(tst_ErpLibrarySession)
#include "tst_erp_library_session.moc"
