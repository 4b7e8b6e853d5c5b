// The host program r20-host driving libr20.so as the ERP host does, against a sample embedded ERP:
// what a user of the host sees on success and on every kind of bad connection text.
#include "erp/sample/SampleErp.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kRolePassword = QStringLiteral("ZR20K7QX4M9WT2B8NV5HC3LJ6PD1F");
const QString kPassword = QStringLiteral("Desossa#2024");

struct Run {
    int exitCode = -1;
    bool crashed = true;
    QString out, err;
};
}  // namespace

class TestHostProgram : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString erpFolder;

    QString connectionText(const QString &folder, const QString &password, const QString &rolePassword) const
    {
        return QStringLiteral("DRIVER=SQLite\r\nSERVER NAME=%1\r\nUSER NAME=R20DEMO\r\nPASSWORD=%2\r\n"
                              "ROLE PASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
            .arg(folder, password, rolePassword);
    }

    Run host(const QByteArray &text, const QStringList &extra = {})
    {
        QProcess p;
        p.setProgram(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"));
        p.setArguments(QStringList{QStringLiteral("--conn"), QStringLiteral("-"), QStringLiteral("--no-show")} + extra);
        p.start();
        p.write(text);
        p.closeWriteChannel();
        Run run;
        if (!p.waitForFinished(120000)) return run;
        run.crashed = p.exitStatus() != QProcess::NormalExit;
        run.exitCode = p.exitCode();
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    static void verifyCleanFailure(const Run &run)
    {
        QVERIFY2(!run.crashed, qPrintable(run.err));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(!run.err.contains(QLatin1String("Sanitizer")) && !run.err.contains(QLatin1String("runtime error")),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QLatin1String("r20-host: DBSyncXE falhou: ")));
        QVERIFY(!run.err.contains(kPassword));
        QVERIFY(!run.err.contains(kRolePassword));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host")),
                 "r20-host not found: run through ctest, which sets R20_BUILD_DIR");
        erpFolder = dir.filePath(QStringLiteral("erp"));
        erp::sample::SampleOptions options;
        options.folder = erpFolder;
        options.login = erp::parseConnectionText(connectionText(erpFolder, kPassword, kRolePassword));
        erp::sample::generateSampleErp(options);
    }

    void connectsSelectsACompanyAndReleases()
    {
        const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(), {QStringLiteral("--empresa"), QStringLiteral("2")});
        QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("Conectado.\nEmpresa 2 selecionada.\nBiblioteca liberada.\n"));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QString folder = erpFolder;
        QTest::newRow("wrong password") << connectionText(folder, QStringLiteral("nope"), kRolePassword).toUtf8() << "ORA-01017";
        QTest::newRow("wrong role password") << connectionText(folder, kPassword, QStringLiteral("X") + kRolePassword).toUtf8() << "ORA-01979";
        QTest::newRow("missing schema folder") << connectionText(folder + QStringLiteral("/none"), kPassword, kRolePassword).toUtf8() << "";
        QTest::newRow("empty text") << QByteArray() << "QOCI";
        QTest::newRow("no = on any line") << QByteArray("DRIVER SQLite\nSERVER NAME\n") << "QOCI";
        QTest::newRow("binary") << QByteArray("\x01\xff\xfe\x80=\x90\r\n\x7f", 9) << "QOCI";
        QTest::newRow("1 MB") << (QByteArray("DRIVER=SQLite\nSERVER NAME=") + QByteArray(1024 * 1024, 'a')) << "";
        QTest::newRow("unknown driver") << QByteArray("DRIVER=Sybase\n") << "Sybase";
    }
    void badInput()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const Run run = host(text);
        verifyCleanFailure(run);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void companyTheUserMayNotUseFails()
    {
        const Run run = host(connectionText(erpFolder, kPassword, kRolePassword).toUtf8(), {QStringLiteral("--empresa"), QStringLiteral("999")});
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("SetEmpresa falhou")), qPrintable(run.err));
    }

    void helpSaysWhatItDoes()
    {
        QProcess p;
        p.start(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *word : {"DBSyncXE", "SetEmpresa", "LibExit", "--modeless", "--conn", "--lib"})
            QVERIFY2(help.contains(QLatin1String(word)), word);
    }
};

QTEST_GUILESS_MAIN(TestHostProgram)
#include "tst_host_program.moc"
