// The library's life inside a host that has its own QApplication: start-up order, DBSyncXE writing
// the connection's parameters, SetEmpresa, LibExit twice. Oracle is the recording stand-in.
#include "RecordingDriver.h"
#include "host/LibraryLifecycle.h"
#include "platform/Formats.h"
#include "platform/db/DbTypes.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

class TestLifecycle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::recording::install(); }

    void startUpMakesTheSessionModuleAndTheWindowsOnlyWhenOneIsShown()
    {
        platform::setShortDateFormat(QStringLiteral("yyyy-MM-dd"));
        const int widgetsBefore = QApplication::allWidgets().size();
        host::ensureStarted();
        QVERIFY(Global_Library);
        QCOMPARE(platform::shortDateFormat(), QStringLiteral("dd/MM/yyyy"));
        // An export makes no window: neither the owner nor the search dialogs exist yet.
        QVERIFY(!F_PesquisaGlobal7);
        QVERIFY(!F_PesquisaGlobal7Report);
        QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);

        // The first call that shows a window: the dialogs in this order, owned by the hidden owner.
        QWidget *owner = host::ownerWindow();
        QVERIFY(F_PesquisaGlobal7);
        QVERIFY(F_PesquisaGlobal7Report);
        const QObjectList owned = owner->children();
        QVERIFY(owned.indexOf(F_PesquisaGlobal7) >= 0);
        QVERIFY(owned.indexOf(F_PesquisaGlobal7) < owned.indexOf(F_PesquisaGlobal7Report));
        QVERIFY(!owner->isVisible());
        QCOMPARE(host::ownerWindow(), owner);  // made once
    }

    void dbSyncWritesTheParametersAndPrepares()
    {
        testsupport::recording::clear();
        host::dbSyncXE(QStringLiteral("SERVER NAME=ORCL\r\nUSER NAME=zelta\r\nPASSWORD=pw\r\nDEFAULT COMPANY=\r\n"
                                      "ROLE PASSWORD=R\r\n"));
        auto *c = Global_Library->DBXConnection;
        QVERIFY(c->isOpen());
        QCOMPARE(c->param(QStringLiteral("Database")), QStringLiteral("ORCL"));
        QCOMPARE(c->param(QStringLiteral("User_Name")), QStringLiteral("zelta"));
        QCOMPARE(c->param(QStringLiteral("Password")), QStringLiteral("pw"));
        QVERIFY(!c->hasParam(QStringLiteral("DEFAULT COMPANY")));  // empty: removed, company 0
        QCOMPARE(c->driverId(), QStringLiteral("Ora"));
        QCOMPARE(testsupport::recording::statements().last().binds.value(QStringLiteral(":empresa")).toDouble(), 0.0);

        // A second call replaces every parameter: nothing of the first survives.
        host::dbSyncXE(QStringLiteral("SERVER NAME=OTHER\nDEFAULT COMPANY=5\nROLE PASSWORD=R"));
        QCOMPARE(c->param(QStringLiteral("User_Name")), QString());
        QCOMPARE(c->param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("5"));
        QCOMPARE(testsupport::recording::statements().last().binds.value(QStringLiteral(":empresa")).toDouble(), 5.0);

        testsupport::recording::clear();
        host::setEmpresa(2);
        QCOMPARE(testsupport::recording::statementTexts(), QStringList{QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;")});
    }

    void unknownDriverIsAClearError()
    {
        try {
            host::dbSyncXE(QStringLiteral("DRIVER=Sybase\nROLE PASSWORD=R"));
            QFAIL("opened with an unknown driver");
        } catch (const platform::db::DbError &e) {
            QVERIFY(e.message().contains(QStringLiteral("Sybase")));
        }
    }

    // "DEFAULT COMPANY" that is not a finite number selects company 0, like any text that is no number.
    void defaultCompanyThatIsNotANumber_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<double>("applied");
        QTest::newRow("number") << "7" << 7.0;
        for (const char *text : {"nan", "NaN", "inf", "-inf", "infinity", "1e999", "-1e999", "sete", "7x"})
            QTest::newRow(text) << QString::fromLatin1(text) << 0.0;
    }
    void defaultCompanyThatIsNotANumber()
    {
        QFETCH(QString, company);
        QFETCH(double, applied);
        testsupport::recording::clear();
        host::dbSyncXE(QStringLiteral("SERVER NAME=ORCL\nDEFAULT COMPANY=%1\nROLE PASSWORD=R").arg(company));
        const QVariant bound = testsupport::recording::statements().last().binds.value(QStringLiteral(":empresa"));
        QCOMPARE(bound.toDouble(), applied);
    }

    // LibExit releases everything; from then on every operation fails the same way, a second LibExit
    // included, and nothing starts again.
    void libExitReleasesOnce()
    {
        QPointer<QObject> dialog = F_PesquisaGlobal7Report;
        host::libExit();
        QVERIFY(!Global_Library);
        QVERIFY(!F_PesquisaGlobal7);
        QVERIFY(!F_PesquisaGlobal7Report);
        QVERIFY(!dialog);  // destroyed, not only forgotten
        const QString released = QStringLiteral("A biblioteca já foi liberada (LibExit).");
        const QList<std::function<void()>> operations = {
            [] { host::libExit(); },
            [] { host::dbSyncXE(QStringLiteral("SERVER NAME=ORCL\nROLE PASSWORD=R")); },
            [] { host::setEmpresa(1); },
            [] { host::ensureStarted(); },
        };
        for (const auto &operation : operations) {
            try {
                operation();
                QFAIL("an operation after LibExit succeeded");
            } catch (const platform::db::DbError &) {
                QFAIL("a released library is not a database failure");
            } catch (const platform::Error &e) {
                QCOMPARE(e.message(), released);
            }
        }
        QVERIFY(!Global_Library);
        host::unload();
    }
};

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
