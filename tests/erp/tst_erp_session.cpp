// Sessions of the embedded ERP through the real engine: login, role, access to the ERP's objects,
// the company selection and the private staging table.
#include "erp/ErpAccounts.h"
#include "erp/ErpSessionHelpers.h"

#include <QTest>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Param;
using platform::db::ParamType;

namespace {

// Tests compare this text for equality, so a change of wording in the engine breaks them. An
// unknown user and a wrong password share it, so the reply does not tell which part was wrong.
const QString kLogonDenied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
// The reply expected for objects the session may not use, even when they exist: refused reads,
// writes and DROP all look like a missing table.
const QString kNoTable = QStringLiteral("ORA-00942: table or view does not exist");

// The error a call throws, or an empty text when it succeeds.
template <typename Call>
QString errorOf(Call call)
{
    // Only DbError is turned into text. Another exception type passes through, and a DbError with
    // an empty message would look like success.
    try {
        // The call's own result is dropped, so callers that need rows must store them through a
        // captured variable or run the query directly.
        call();
        return {};
    } catch (const DbError &error) {
        return error.message();
    }
}

}  // namespace

// Checks the embedded ERP engine through real connections, one topic per test, mostly with rows
// supplied by the matching _data slot. Tests open their own connections on one shared folder, so
// session state such as role, company and staging rows starts fresh, while anything written to the
// ERP's files would be seen by later tests. The usual path is open, SET ROLE, then SET_EMPRESA or
// queries, with expected failures compared as exact Oracle-style messages.
class tst_ErpSession : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the tests, so the accounts added here are there for the
    // data rows that name them.
    void initTestCase();
    void login_data();
    void login();
    void setRole_data();
    void setRole();
    void accessFollowsTheRole_data();
    void accessFollowsTheRole();
    void noStatementReachesOtherFiles_data();
    void noStatementReachesOtherFiles();
    void companySelection_data();
    void companySelection();
    void companyIsStateOfEachSession();
    void allowedCompaniesFollowTheAccount_data();
    void allowedCompaniesFollowTheAccount();
    void stagingRowsArePrivateToTheSession();
    void traceabilityCodes_data();
    void traceabilityCodes();
    void sessionPreparationAndLineList();

private:
    // Filled in initTestCase and kept until the test object is destroyed. The helpers take it by
    // dereference, so it must not be null when a test runs.
    std::unique_ptr<testsupport::ErpTestFolder> m_erp;
};

void tst_ErpSession::initTestCase()
{
    erp::installEmbeddedErp();
    m_erp = std::make_unique<testsupport::ErpTestFolder>();
    const QString role = QLatin1String(erp::kApplicationRole);
    // The last value, true, marks the account as locked. Role and company are set as for a usable
    // account, so the lock alone explains the refusal in login.
    erp::addAccount(m_erp->folder(), {QStringLiteral("R20BLOQUEADO"), QStringLiteral("Bloq#2024"), {role}, {1}, true});
    // The empty role list leaves this account able to log in but not to set ZELTA_USER, which
    // setRole expects to end in ORA-01924.
    erp::addAccount(m_erp->folder(), {QStringLiteral("R20SEMPAPEL"), QStringLiteral("Sem#2024"), {}, {1}});
    // Company 3 is one the demo account may not select, so this account shows that the allowed
    // list depends on who logged in.
    erp::addAccount(m_erp->folder(), {QStringLiteral("R20GOIANIA"), QStringLiteral("Goias#2024"), {role}, {3}});
}

// An empty error column means the login must succeed. Otherwise it holds the whole message.
void tst_ErpSession::login_data()
{
    const erp::ErpLogin demo = testsupport::ErpTestFolder::demoLogin();
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    QTest::newRow("right") << demo.user << demo.password << QString();
    // User names ignore letter case, while the row "password letter case" shows that passwords do
    // not.
    QTest::newRow("user name in lower case") << demo.user.toLower() << demo.password << QString();
    QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << demo.password << kLogonDenied;
    QTest::newRow("wrong password") << demo.user << QStringLiteral("Desossa#1999") << kLogonDenied;
    QTest::newRow("password letter case") << demo.user << demo.password.toUpper() << kLogonDenied;
    QTest::newRow("empty password") << demo.user << QString() << kLogonDenied;
    QTest::newRow("empty user") << QString() << demo.password << kLogonDenied;
    // The role's password is valid only in SET ROLE and must not open a session.
    QTest::newRow("role password as login") << demo.user << demo.rolePassword << kLogonDenied;
    // The quotes must be taken as plain characters of a name and password. If they were pasted
    // into a query, the condition '1'='1' would hold and let the login through.
    QTest::newRow("SQL in the user name") << QStringLiteral("x' OR '1'='1") << QStringLiteral("x' OR '1'='1")
                                          << kLogonDenied;
    // The lock is reported only to someone who gives the right password. The next row uses a wrong
    // one and gets the ordinary denial, so the lock stays hidden.
    QTest::newRow("locked account") << QStringLiteral("R20BLOQUEADO") << QStringLiteral("Bloq#2024")
                                    << QStringLiteral("ORA-28000: the account is locked");
    QTest::newRow("locked account, wrong password") << QStringLiteral("R20BLOQUEADO") << QStringLiteral("x")
                                                    << kLogonDenied;
}

void tst_ErpSession::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, error);
    auto connection = erpConnection(m_erp->folder(), user, password);
    const QString message = errorOf([&] { connection->open(); });
    QCOMPARE(message, error);
    // A refused login must also leave the connection closed, not merely report an error.
    QCOMPARE(connection->isOpen(), error.isEmpty());
    // QString::contains() is true for an empty text, so without this condition the "empty
    // password" row would fail for no reason.
    if (!password.isEmpty())
        QVERIFY(!message.contains(password));
}

// Each row carries the complete statement, because the role name, the password and the presence of
// IDENTIFIED BY all vary. An empty error means the role must be set.
void tst_ErpSession::setRole_data()
{
    const erp::ErpLogin demo = testsupport::ErpTestFolder::demoLogin();
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("error");
    const QString setRole = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ");
    QTest::newRow("right") << demo.user << demo.password << setRole + demo.rolePassword << QString();
    QTest::newRow("role name in lower case") << demo.user << demo.password
                                             << QStringLiteral("SET ROLE zelta_user IDENTIFIED BY ") + demo.rolePassword
                                             << QString();
    QTest::newRow("wrong password") << demo.user << demo.password << setRole + QStringLiteral("ERRADA123")
                                    << QStringLiteral("ORA-01979: missing or invalid password for role 'ZELTA_USER'");
    // The account's password and the role's are separate, and one does not stand in for the other.
    QTest::newRow("account's password") << demo.user << demo.password << setRole + demo.password
                                        << QStringLiteral("ORA-01979: missing or invalid password for role 'ZELTA_USER'");
    QTest::newRow("no password") << demo.user << demo.password << QStringLiteral("SET ROLE ZELTA_USER")
                                 << QStringLiteral("ORA-01979: missing or invalid password for role 'ZELTA_USER'");
    // The role's right password is given here, so the refusal can only come from the missing
    // grant.
    QTest::newRow("role not granted") << QStringLiteral("R20SEMPAPEL") << QStringLiteral("Sem#2024")
                                      << setRole + demo.rolePassword
                                      << QStringLiteral("ORA-01924: role 'ZELTA_USER' not granted or does not exist");
    // A role that is not granted and one that does not exist give the same message, so the reply
    // does not reveal which roles there are.
    QTest::newRow("unknown role") << demo.user << demo.password
                                  << QStringLiteral("SET ROLE DBA IDENTIFIED BY ") + demo.rolePassword
                                  << QStringLiteral("ORA-01924: role 'DBA' not granted or does not exist");
}

void tst_ErpSession::setRole()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, statement);
    QFETCH(QString, error);
    auto connection = erpConnection(m_erp->folder(), user, password);
    connection->open();
    // Stays empty when the statement succeeds, and the check for a shown password then passes
    // without effect.
    QString shownStatement;
    try {
        connection->execute(statement);
        // Reached only when nothing was thrown, so a row that expects an error fails here instead
        // of passing silently.
        QVERIFY2(error.isEmpty(), "SET ROLE succeeded");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), error);
        shownStatement = e.statement();
    }
    // Sections count from 0, so 4 takes everything from BY on: "SET ROLE ZELTA_USER IDENTIFIED BY
    // ERRADA123" gives "BY ERRADA123". The statement kept in the error must not contain it. "SET
    // ROLE ZELTA_USER" has no such section and gives an empty text.
    const QString tried = statement.section(QLatin1Char(' '), 4);
    if (!tried.isEmpty())
        QVERIFY2(!shownStatement.contains(tried), qPrintable(shownStatement));
    // The role opens the ERP's data exactly when it was set.
    const QString read = errorOf([&] { scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM ZELTA_FIS.EMPRESA")); });
    // Both sides are true when the role was set and the read works, or both false when each
    // failed. A refused SET ROLE must therefore leave the data closed.
    QCOMPARE(read.isEmpty(), error.isEmpty());
}

// The two flags say whether the same statement runs before and after SET ROLE. False means it must
// fail with kNoTable, not with some other error.
void tst_ErpSession::accessFollowsTheRole_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("beforeRole");
    QTest::addColumn<bool>("afterRole");
    QTest::newRow("DUAL") << "SELECT DUMMY FROM DUAL" << true << true;
    QTest::newRow("company table") << "SELECT RAZAO_SOCIAL FROM ZELTA_FIS.EMPRESA" << false << true;
    QTest::newRow("row count only") << "SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO" << false << true;
    QTest::newRow("join") << "SELECT L.DESCRICAO FROM ZELTA_PCP.LINHA_PRODUCAO L "
                             "JOIN ZELTA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = L.CODIGO_EMPRESA" << false << true;
    QTest::newRow("parameters") << "select data_emissao_relatorio from zelta_pec.parametros where codigo_empresa = 1"
                                << false << true;
    QTest::newRow("staging insert") << "INSERT INTO ZELTA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)" << false << true;
    QTest::newRow("staging delete") << "DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = 1" << false << true;
    QTest::newRow("allowed companies") << "SELECT codigo_empresa FROM zelta.empresas_permitidas" << false << true;
    // The SYS tables with accounts and roles stay hidden even after SET ROLE.
    QTest::newRow("accounts") << "SELECT USERNAME FROM SYS.DBA_USERS" << false << false;
    QTest::newRow("password hashes") << "SELECT COUNT(*) FROM SYS.DBA_ROLES" << false << false;
    // The role may read this table, as the "company table" row shows, but not change it. The value
    // 'X' is searched for afterwards, so it must match the text in accessFollowsTheRole.
    QTest::newRow("update ERP data") << "UPDATE ZELTA_FIS.EMPRESA SET RAZAO_SOCIAL = 'X'" << false << false;
    QTest::newRow("delete ERP data") << "DELETE FROM ZELTA_VEN.PRODUTO" << false << false;
    QTest::newRow("insert ERP data") << "INSERT INTO ZELTA_FIS.PAIS (ID_PAIS, DESCRICAO, SIGLA) VALUES (99, 'X', 'XXX')"
                                     << false << false;
    QTest::newRow("drop ERP table") << "DROP TABLE ZELTA_FIS.PAIS" << false << false;

}

void tst_ErpSession::accessFollowsTheRole()
{
    QFETCH(QString, statement);
    QFETCH(bool, beforeRole);
    QFETCH(bool, afterRole);
    // This session has no role yet. The statement runs twice on the one connection, so a refusal
    // before SET ROLE must not spoil the attempt after it.
    auto connection = openDemoSession(*m_erp);
    QString error = errorOf([&] { connection->execute(statement); });
    QCOMPARE(error, beforeRole ? QString() : kNoTable);
    connection->execute(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + testsupport::ErpTestFolder::demoLogin().rolePassword);
    error = errorOf([&] { connection->execute(statement); });
    QCOMPARE(error, afterRole ? QString() : kNoTable);

    auto check = openDemoSessionWithRole(*m_erp);  // nothing the session was refused reached the files
    // The counts are those of the test data and must change with it. A DELETE that got through
    // would leave fewer than 24 products.
    QCOMPARE(scalar(*check, QStringLiteral("SELECT COUNT(*) FROM ZELTA_VEN.PRODUTO")).toInt(), 24);
    QCOMPARE(scalar(*check, QStringLiteral("SELECT COUNT(*) FROM ZELTA_FIS.EMPRESA WHERE RAZAO_SOCIAL = 'X'")).toInt(), 0);
    // An INSERT that got through would make 13, and a DROP would make the query itself throw.
    QCOMPARE(scalar(*check, QStringLiteral("SELECT COUNT(*) FROM ZELTA_FIS.PAIS")).toInt(), 12);
}

void tst_ErpSession::noStatementReachesOtherFiles_data()
{
    QTest::addColumn<QString>("statement");  // %1: a file beside the ERP
    QTest::newRow("attach") << "ATTACH DATABASE '%1' AS OUTRO";
    QTest::newRow("copy the ERP") << "VACUUM ZELTA_FIS INTO '%1'";
    QTest::newRow("copy the accounts") << "VACUUM SYS INTO '%1'";
}

void tst_ErpSession::noStatementReachesOtherFiles()
{
    QFETCH(QString, statement);
    // The path leaves the ERP's folder: for a folder /tmp/erp it is /tmp/erp/../outro.db, that is,
    // /tmp/outro.db.
    const QString file = QDir(m_erp->folder()).filePath(QStringLiteral("../outro.db"));
    // The role is set so that the refusal cannot be put down to a session that had not yet been
    // given its rights.
    auto connection = openDemoSessionWithRole(*m_erp);
    // Any error will do here, as the wording is not part of the rule.
    QVERIFY(!errorOf([&] { connection->execute(statement.arg(file)); }).isEmpty());
    // An error alone is not enough, because a statement could create the file and fail afterwards.
    QVERIFY(!QFileInfo::exists(file));
}

void tst_ErpSession::companySelection_data()
{
    QTest::addColumn<QVariantList>("codes");   // passed to SET_EMPRESA in turn
    QTest::addColumn<QVariant>("selected");    // GET_EMPRESA afterwards
    QTest::addColumn<QString>("lastError");    // of the last SET_EMPRESA
    // SET_EMPRESA is not called at all, so GET_EMPRESA must give NULL for a session that has
    // chosen nothing.
    QTest::newRow("none yet") << QVariantList{} << QVariant() << QString();
    QTest::newRow("one") << QVariantList{1.0} << QVariant(1) << QString();
    QTest::newRow("last one wins") << QVariantList{1.0, 2.0} << QVariant(2) << QString();
    // Zero is accepted without a permission check failing and is stored as 0, which differs from
    // the NULL of the next row.
    QTest::newRow("zero: no company") << QVariantList{2.0, 0.0} << QVariant(0) << QString();
    QTest::newRow("NULL clears") << QVariantList{2.0, QVariant()} << QVariant() << QString();
    // Company 3 exists but is not the demo account's. The failed call must leave the earlier
    // choice, 2, in place.
    QTest::newRow("not allowed, previous kept")
        << QVariantList{2.0, 3.0} << QVariant(2) << QStringLiteral("ORA-20002: Usuário R20DEMO sem permissão para a empresa 3.");
    // A closed company gets the same message as one that is not permitted, ORA-20002. A code that
    // is not registered gets ORA-20001 instead.
    QTest::newRow("closed company") << QVariantList{1.0, 6.0} << QVariant(1)
                                    << QStringLiteral("ORA-20002: Usuário R20DEMO sem permissão para a empresa 6.");
    QTest::newRow("unknown company") << QVariantList{99.0} << QVariant()
                                     << QStringLiteral("ORA-20001: Empresa 99 não cadastrada.");
    // The code must not be rounded or cut: 1.5 is an unknown company, neither 1 nor 2, and the
    // message shows it with a decimal point.
    QTest::newRow("fraction") << QVariantList{1.0, 1.5} << QVariant(1) << QStringLiteral("ORA-20001: Empresa 1.5 não cadastrada.");
    QTest::newRow("negative") << QVariantList{-1.0} << QVariant() << QStringLiteral("ORA-20001: Empresa -1 não cadastrada.");
}

void tst_ErpSession::companySelection()
{
    QFETCH(QVariantList, codes);
    QFETCH(QVariant, selected);
    QFETCH(QString, lastError);
    auto connection = openDemoSessionWithRole(*m_erp);
    QString error;
    for (const QVariant &code : codes) {
        // Each pass overwrites the text, so after the loop it belongs to the last call, which is
        // what lastError describes.
        error = errorOf([&] {
            connection->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"),
                                {Param{QStringLiteral("empresa"), code, ParamType::Float}});
        });
    }
    QCOMPARE(error, lastError);
    const QVariant got = scalar(*connection, QStringLiteral("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual"));
    // Compared before the numbers, because toInt() turns a null QVariant into 0 and would hide the
    // difference between "no choice" and company 0.
    QCOMPARE(got.isNull(), selected.isNull());
    if (!selected.isNull())
        QCOMPARE(got.toInt(), selected.toInt());
}

void tst_ErpSession::companyIsStateOfEachSession()
{
    auto first = openDemoSessionWithRole(*m_erp);
    auto second = openDemoSessionWithRole(*m_erp);
    first->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(1); END;"));
    // Both sessions choose before either is read. If the choice were shared, the first would now
    // answer 2 instead of 1.
    second->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(2); END;"));
    QCOMPARE(scalar(*first, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")).toInt(), 1);
    QCOMPARE(scalar(*second, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")).toInt(), 2);
    // The company selects rows, as the logo routine reads them.
    const QVariant logo = scalar(*second, QStringLiteral("SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA\n"
                                                         " WHERE CODIGO_EMPRESA = ZELTA.PKG_ZELTA.GET_EMPRESA"));
    // "BM" are the first two bytes of a Windows bitmap file, so the column must hand over the raw
    // image bytes.
    QVERIFY(logo.toByteArray().startsWith("BM"));
    // A new session starts without a company.
    first->close();
    // The same connection object is used again, so the NULL below shows that closing drops the
    // choice. The role is not set again, since GET_EMPRESA on DUAL is expected to answer without
    // it.
    first->open();
    QVERIFY(scalar(*first, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")).isNull());
}

// The lists must be in ascending order, as the query sorts by code, and not empty, as the test
// selects the first entry.
void tst_ErpSession::allowedCompaniesFollowTheAccount_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QList<int>>("companies");
    const erp::ErpLogin demo = testsupport::ErpTestFolder::demoLogin();
    QTest::newRow("demo: closed company 6 left out") << demo.user << demo.password << QList<int>{1, 2, 4, 5};
    QTest::newRow("another plant's account") << QStringLiteral("R20GOIANIA") << QStringLiteral("Goias#2024")
                                             << QList<int>{3};
}

void tst_ErpSession::allowedCompaniesFollowTheAccount()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QList<int>, companies);
    auto connection = erpConnection(m_erp->folder(), user, password);
    connection->open();
    // The password belongs to the role, not to the account, so the demo login's role password
    // serves both rows.
    connection->execute(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + testsupport::ErpTestFolder::demoLogin().rolePassword);
    QList<int> got;
    for (const auto &row : connection->execute(QStringLiteral("SELECT codigo_empresa FROM zelta.empresas_permitidas "
                                                              "ORDER BY 1")).rows)
        got << row.value(0).toInt();
    QCOMPARE(got, companies);
    // Ties the list to the package: a company shown as allowed must also be accepted by
    // SET_EMPRESA.
    connection->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:e); END;"),
                        {Param{QStringLiteral("e"), double(companies.first()), ParamType::Float}});
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT ZELTA.PKG_ZELTA.GET_EMPRESA FROM DUAL")).toInt(),
             companies.first());
}

void tst_ErpSession::stagingRowsArePrivateToTheSession()
{
    auto first = openDemoSessionWithRole(*m_erp);
    auto second = openDemoSessionWithRole(*m_erp);
    const QString insert = QStringLiteral("INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1");
    // 102 comes twice on purpose. The table must keep duplicates, so the count for key 1 is 3, not
    // 2.
    for (double op : {101.0, 102.0, 102.0})
        first->execute(insert, {Param{QStringLiteral("CHAVE"), 1, ParamType::Integer},
                                Param{QStringLiteral("DADOS"), op, ParamType::Float}});
    QCOMPARE(scalar(*first, count).toInt(), 3);
    QCOMPARE(scalar(*second, count).toInt(), 0);

    // The second session uses the same key as the first, so only the separation of sessions keeps
    // the rows apart.
    second->execute(insert, {Param{QStringLiteral("CHAVE"), 1, ParamType::Integer},
                             Param{QStringLiteral("DADOS"), 900.0, ParamType::Float}});
    // Key 2 matches no row, so this delete must succeed and remove nothing: the first session
    // still counts 3 and the second still reads its 900.
    second->execute(QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                    {Param{QStringLiteral("Chave"), 2, ParamType::Integer}});
    QCOMPARE(scalar(*first, count).toInt(), 3);
    QCOMPARE(scalar(*second, QStringLiteral("select numero from zelta.clausula_in where chave = 1")).toDouble(), 900.0);

    // Both sessions hold rows under key 1 at this point. Only the three of the first may go,
    // leaving counts of 0 and 1.
    first->execute(QStringLiteral("DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave"),
                   {Param{QStringLiteral("Chave"), 1, ParamType::Integer}});
    QCOMPARE(scalar(*first, count).toInt(), 0);
    QCOMPARE(scalar(*second, count).toInt(), 1);

    // A session opened again starts with an empty table.
    second->close();
    second->open();
    // Opening again loses the role as well, and without it the count would fail with kNoTable
    // instead of giving 0.
    second->execute(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + testsupport::ErpTestFolder::demoLogin().rolePassword);
    QCOMPARE(scalar(*second, count).toInt(), 0);
}

void tst_ErpSession::traceabilityCodes_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");  // null: NULL
    // The code is the SIF, a hyphen and the date as day, month and two-digit year: 1234 and
    // 2024-03-05 give 1234-050324.
    QTest::newRow("SIF and date") << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, DATE '2024-03-05')"
                                  << QVariant(QStringLiteral("1234-050324"));
    // Text is accepted as well as a number, and the SIF is filled with zeros to four digits: '987'
    // becomes 0987.
    QTest::newRow("SIF as text") << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, '987', DATE '2024-03-05')"
                                 << QVariant(QStringLiteral("0987-050324"));
    // With a NULL SIF the function falls back on the company in the first argument, and company 2
    // supplies 2345.
    QTest::newRow("no SIF: the company's") << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(2, NULL, DATE '2024-12-31')"
                                           << QVariant(QStringLiteral("2345-311224"));
    // Company 4 has no SIF to fall back on, so the whole result is NULL rather than a code with an
    // empty first part.
    QTest::newRow("no SIF anywhere") << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(4, NULL, DATE '2024-12-31')"
                                     << QVariant();
    QTest::newRow("no date") << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, NULL)" << QVariant();
    QTest::newRow("date with time of day")
        << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, TO_DATE('05/03/2024 17:30', 'DD/MM/YYYY HH24:MI'))"
        << QVariant(QStringLiteral("1234-050324"));
    // Day, month and year all differ here, so a swapped order would show: 2005-01-02 must give
    // 020105.
    QTest::newRow("date-only text") << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, '2005-01-02')"
                                    << QVariant(QStringLiteral("1234-020105"));
    QTest::newRow("date text with more after the day")
        << "ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, 1234, '2024-03-05T10:00')"
        << QVariant(QStringLiteral("1234-050324"));
    // The arguments come from table columns instead of literals. The outer parentheses make the
    // query a single value that fits into the SELECT built by the test.
    QTest::newRow("from a table") << "(SELECT ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(E.CODIGO_EMPRESA, "
                                     "E.SIF, E.DATA_CADASTRO) FROM ZELTA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = 1)"
                                  << QVariant(QStringLiteral("1234-040210"));
    // Ten digits are split into four for the SIF and six for the date, and only the hyphen is
    // added.
    QTest::newRow("stored digits") << "ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '1234050324')"
                                   << QVariant(QStringLiteral("1234-050324"));
    // Six digits are taken as the date alone, and the SIF comes from company 2.
    QTest::newRow("stored date only") << "ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(2, '050324')"
                                      << QVariant(QStringLiteral("2345-050324"));
    // Text that does not fit the digit patterns comes back unchanged, so old free-form codes are
    // not lost.
    QTest::newRow("stored free text") << "ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, 'LOTE 7A')"
                                      << QVariant(QStringLiteral("LOTE 7A"));
    QTest::newRow("stored NULL") << "ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, NULL)" << QVariant();
}

void tst_ErpSession::traceabilityCodes()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    auto connection = openDemoSessionWithRole(*m_erp);
    const QVariant got = scalar(*connection, QStringLiteral("SELECT %1 CODIGO FROM DUAL").arg(expression));
    // Compared first because a null QVariant turns into an empty text, which would make NULL and
    // '' look alike.
    QCOMPARE(got.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(got.toString(), expected.toString());
}

// Runs the steps of a working session in sequence on one connection: role, language settings,
// company, then the query for the list of lines. The role comes first because the later steps use
// ERP objects.
void tst_ErpSession::sessionPreparationAndLineList()
{
    const erp::ErpLogin demo = testsupport::ErpTestFolder::demoLogin();
    auto connection = openDemoSession(*m_erp);
    connection->execute(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + demo.rolePassword);
    connection->execute(QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;"));
    connection->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"),
                        {Param{QStringLiteral("empresa"), double(demo.defaultCompany), ParamType::Float}});
    // The literal 1 relies on the demo login's default company being 1.
    QCOMPARE(scalar(*connection, QStringLiteral("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual")).toInt(), 1);
    // Dates turn into text the Brazilian way once the national-language settings are made.
    QCOMPARE(scalar(*connection, QStringLiteral("SELECT '' || DATE '2024-03-05' FROM DUAL")).toString(),
             QStringLiteral("05/03/2024"));

    // The added entry has id 0, so sorting by the first column puts "<Todas>" on top. The lines
    // are limited by the allowed companies, not by the company selected above, so lines of several
    // companies may appear.
    const auto lines = connection->execute(QStringLiteral(
        "/*PRG #7867*/\n"
        "select 0 id_linha_producao, '<Todas>' descricao from dual\n"
        "union\n"
        "select l.id_linha_producao, l.id_linha_producao||' - '||l.descricao descricao\n"
        "  from ZELTA_PCP.LINHA_PRODUCAO l\n"
        " where l.ativa = 1\n"
        "   and l.codigo_empresa IN (SELECT codigo_empresa FROM zelta.empresas_permitidas)\n"
        " order by 1"));
    QStringList got;
    for (const auto &row : lines.rows)
        got << row.value(1).toString();
    // Ids may have gaps: 4 must not be in the list. The parentheses around QStringList keep the
    // macro from splitting its arguments at the commas inside the braces.
    QCOMPARE(got, (QStringList{QStringLiteral("<Todas>"), QStringLiteral("1 - DESOSSA 1"), QStringLiteral("2 - DESOSSA 2"),
                               QStringLiteral("3 - ABATE"), QStringLiteral("5 - DESOSSA"), QStringLiteral("6 - ABATE")}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ErpSession)
#include "tst_erp_session.moc"
