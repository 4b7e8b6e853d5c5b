// Passwords never reach a message, and hiding them never damages one: through every way DBSyncXE can
// fail after the passwords are known, with passwords that are words or letters of the very messages
// the drivers write. The message must be the driver's own, untouched; the statement that carries the
// role's password is the one thing redacted.
#include "RecordingDriver.h"
#include "support/ErpTestFolder.h"
#include "host/LibraryLifecycle.h"
#include "platform/db/DbTypes.h"

#include <QtTest>

namespace {
// Together the two ORA texts contain seven of the passwords tried below, down to a single o or a,
// so hiding a password by replacing it wherever it occurs would spoil them.
const QString kLogonDenied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
const QString kRoleRefused = QStringLiteral("ORA-01979: missing or invalid password for role 'ZELTA_USER'");
const QString kRedactedRole = QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ****");
const QString kNls = QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;");
const QString kSetEmpresa = QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;");
}  // namespace

class TestSecrets : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ErpTestFolder> erp;

    // Oracle through the recording stand-in: `failing` is refused with `driverText` (with the statement
    // appended when `echo`, as a driver that quotes the statement would write it).
    static QString oracleText(const QString &password)
    {
        return QStringLiteral("SERVER NAME=ORCL\nUSER NAME=zelta\nPASSWORD=%1\nROLE PASSWORD=%1\nDEFAULT COMPANY=1\n")
            .arg(password);
    }

private slots:
    void initTestCase()
    {
        testsupport::recording::install();
        erp = std::make_unique<testsupport::ErpTestFolder>();
    }
    void cleanupTestCase() { testsupport::recording::uninstall(); }

    void driverMessagesStayWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("password");
        // Eight passwords times seven paths make 56 rows. The last password occurs in none of the
        // expected messages, which lets the test look for it directly.
        for (const char *password : {"password", "logon", "o", "a", "ORA", "role", "ZELTA_USER", "Zx9#distinta"}) {
            for (const char *path : {"embedded account", "embedded role", "oracle logon", "oracle role",
                                     "oracle role, statement quoted", "oracle nls", "oracle company"})
                QTest::addRow("%s: %s", path, password) << QString::fromLatin1(path) << QString::fromLatin1(password);
        }
    }
    void driverMessagesStayWhole()
    {
        QFETCH(QString, path);
        QFETCH(QString, password);
        const erp::ErpLogin demo = testsupport::ErpTestFolder::demoLogin();
        QString text, expected, failing;
        // Clears what the row before installed; otherwise its refusal could strike in this row
        // ahead of the step meant to fail.
        testsupport::recording::setLoginCheck({});
        testsupport::recording::setResponder({});
        if (path == QLatin1String("embedded account")) {
            // The same wrong password serves as account and role password; the logon is checked
            // first, so ORA-01017 and not ORA-01979 is expected.
            text = QStringLiteral("DRIVER=SQLite\nSERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%3\n")
                       .arg(erp->folder(), demo.user, password);
            expected = kLogonDenied;
        } else if (path == QLatin1String("embedded role")) {
            text = QStringLiteral("DRIVER=SQLite\nSERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4\n")
                       .arg(erp->folder(), demo.user, demo.password, password);
            expected = kRoleRefused;
        } else {
            text = oracleText(password);
            if (path == QLatin1String("oracle logon")) {
                testsupport::recording::setLoginCheck([](const QString &, const QString &) { return kLogonDenied; });
                expected = QStringLiteral("Não foi possível conectar ao banco de dados: ") + kLogonDenied;
            } else {
                const bool echo = path.endsWith(QLatin1String("quoted"));
                // The responder compares the whole statement, so this must equal letter for letter
                // what the library sends, password included. Both paths that begin with "oracle
                // role" get the SET ROLE statement.
                failing = path.startsWith(QLatin1String("oracle role")) ? QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ") + password
                          : path == QLatin1String("oracle nls")         ? kNls
                                                                         : kSetEmpresa;
                const QString driverText = failing == kNls         ? QStringLiteral("ORA-06550: PLS-00201: identifier 'ZELTA.SET_NLS_PARAMETERS' must be declared")
                                           : failing == kSetEmpresa ? QStringLiteral("ORA-20001: empresa não permitida para o usuário")
                                           : echo                   ? QStringLiteral("ORA-00933: SQL command not properly ended: ")
                                                                    : kRoleRefused;
                testsupport::recording::setResponder([=](const testsupport::recording::Statement &s) {
                    testsupport::recording::Answer answer;
                    if (s.sql == failing) answer.error = echo ? driverText + s.sql : driverText;
                    return answer;
                });
                // With the password role on the quoted path, the driver's error ends in IDENTIFIED
                // BY role and the expected message in IDENTIFIED BY ****; the rest stays the same.
                expected = echo ? driverText + kRedactedRole : driverText;
            }
        }
        try {
            host::dbSyncXE(text);
            QFAIL("the connect should have failed");
        } catch (const platform::db::DbError &e) {
            QCOMPARE(e.message(), expected);
            // Looks for the password behind IDENTIFIED BY, since ZELTA_USER on its own also stands
            // in the redacted statement as the role's name.
            QVERIFY2(!e.statement().contains(QStringLiteral("IDENTIFIED BY ") + password), qPrintable(e.statement()));
            if (failing.startsWith(QLatin1String("SET ROLE"))) QCOMPARE(e.statement(), kRedactedRole);
            // The other passwords cannot be looked for alone: o, for one, belongs to the word
            // logon in the driver's own text.
            if (password == QLatin1String("Zx9#distinta")) QVERIFY(!e.message().contains(password));
        }
    }
};

QTEST_MAIN(TestSecrets)
#include "tst_secrets.moc"
