// r20-host on a real display (a private X server), driven with the keyboard as a user at the desktop
// drives it: the modeless form ends the program through LibExit when it is closed, and an archive that
// cannot be opened says why in a box, not only on a terminal nobody sees.
#include "erp/sample/SampleErp.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
const QString kRolePassword = QStringLiteral("ZR20K7QX4M9WT2B8NV5HC3LJ6PD1F");
const QString kPassword = QStringLiteral("Desossa#24");

// Long enough for any machine to start the program; a run that gets there has hung.
constexpr int kHang = 120000;

QString hostProgram() { return qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"); }
}  // namespace

class TestHostOnDisplay : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString connection;
    QProcess xserver;
    QString display;

    QProcessEnvironment onDisplay() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    // Runs xdotool on the test's display; its standard output.
    QString xdotool(const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(onDisplay());
        p.start(QStringLiteral("xdotool"), arguments);
        if (!p.waitForFinished(kHang)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Waits for a shown window whose title matches, gives it the keyboard and presses `keys` there.
    bool pressIn(const QString &title, const QString &keys) const
    {
        const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), title})
                                   .section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty()) return false;
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
        return true;
    }

    // Whether a shown window's title matches, within `ms` milliseconds.
    bool shows(const QString &title, int ms) const
    {
        QDeadlineTimer deadline(ms);
        do {
            if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title}).isEmpty())
                return true;
            QThread::msleep(100);
        } while (!deadline.hasExpired());
        return false;
    }

    // Presses `keys` in the window `title` until the window `next` shows: on a loaded machine a window
    // can show before it takes keys, and the first press is then lost.
    bool pressUntilShown(const QString &title, const QString &keys, const QString &next) const
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!pressIn(title, keys)) return false;
            if (shows(next, 3000)) return true;
        }
        return false;
    }

    static bool finished(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning || p.waitForFinished(kHang)) return true;
        p.kill();
        p.waitForFinished();
        return false;
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("Xvfb e xdotool são necessários (./run test os instala).");
        QVERIFY(dir.isValid());
        QVERIFY2(QFileInfo::exists(hostProgram()), "r20-host not found: run through ctest, which sets R20_BUILD_DIR");
        // A display of our own: the server writes the number it took.
        xserver.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        QVERIFY(xserver.waitForStarted());
        while (!xserver.canReadLine() && xserver.waitForReadyRead(kHang)) {}
        display = QLatin1Char(':') + QString::fromLatin1(xserver.readLine()).trimmed();
        QVERIFY2(display.size() > 1, "Xvfb did not say which display it took");

        const QString erpFolder = dir.filePath(QStringLiteral("erp"));
        connection = QStringLiteral("DRIVER=SQLite\nSERVER NAME=%1\nUSER NAME=R20DEMO\nPASSWORD=%2\nROLE PASSWORD=%3\nDEFAULT COMPANY=1\n")
                         .arg(erpFolder, kPassword, kRolePassword);
        erp::sample::SampleOptions options;
        options.folder = erpFolder;
        options.login = erp::parseConnectionText(connection);
        options.days = 1;
        options.ordersPerDay = 2;
        options.lotsPerOrder = 6;
        options.weighingsPerOrder = 4;
        erp::sample::generateSampleErp(options);
        QFile conn(dir.filePath(QStringLiteral("conn.txt")));
        QVERIFY(conn.open(QIODevice::WriteOnly));
        conn.write(connection.toUtf8());
        conn.close();
        QFile filters(dir.filePath(QStringLiteral("dia.txt")));
        QVERIFY(filters.open(QIODevice::WriteOnly));
        filters.write(options.lastDay.toString(QStringLiteral("'dtDataInicio='dd/MM/yyyy'\ndtDataFim='dd/MM/yyyy'\n'")).toUtf8());
    }

    void cleanupTestCase()
    {
        if (xserver.state() == QProcess::NotRunning) return;
        xserver.terminate();
        finished(xserver);
    }

    // A preview opened and closed leaves the form open and the program running; closed with its own
    // Sair (Alt+S), the form is the last window: the event loop ends and LibExit releases the library.
    void modelessEndsWithItsLastWindow()
    {
        QProcess host;
        host.setProcessEnvironment(onDisplay());
        host.start(hostProgram(), {QStringLiteral("--conn"), dir.filePath(QStringLiteral("conn.txt")), QStringLiteral("--modeless")});
        QVERIFY(host.waitForStarted());
        // The second preview shows only if the program went on after the first closed.
        for (int preview = 0; preview < 2; ++preview) {
            QVERIFY2(pressUntilShown(QStringLiteral("^R20 - Rastreabilidade"), QStringLiteral("alt+v"),
                                     QStringLiteral("^Visualização$")),
                     "no preview");
            QVERIFY(pressIn(QStringLiteral("^Visualização$"), QStringLiteral("Escape")));
            for (int attempt = 0; attempt < 5 && shows(QStringLiteral("^Visualização$"), 2000); ++attempt)
                pressIn(QStringLiteral("^Visualização$"), QStringLiteral("Escape"));
        }
        QVERIFY(pressIn(QStringLiteral("^R20 - Rastreabilidade"), QStringLiteral("alt+s")));
        for (int attempt = 0; attempt < 5 && !host.waitForFinished(3000); ++attempt)
            if (shows(QStringLiteral("^R20 - Rastreabilidade"), 500)) pressIn(QStringLiteral("^R20 - Rastreabilidade"), QStringLiteral("alt+s"));
        QVERIFY2(finished(host), "r20-host --modeless still running after its form closed");
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(host.exitCode() == 0, qPrintable(err));
        QCOMPARE(QString::fromUtf8(host.readAllStandardOutput()), QStringLiteral("Conectado.\nBiblioteca liberada.\n"));
    }

    // A damaged archive opened from the desktop: the library's error box shows the reason; standard
    // error and the exit status say it as before.
    void archiveThatCannotOpenSaysWhyOnScreen()
    {
        QProcess exporting;
        exporting.setStandardInputFile(dir.filePath(QStringLiteral("conn.txt")));
        const QString archive = dir.filePath(QStringLiteral("dia.raf"));
        exporting.start(hostProgram(), {QStringLiteral("--conn"), QStringLiteral("-"), QStringLiteral("--exportar"), archive,
                                        QStringLiteral("--filtros"), dir.filePath(QStringLiteral("dia.txt"))});
        QVERIFY(finished(exporting));
        QVERIFY2(exporting.exitCode() == 0, exporting.readAllStandardError().constData());
        QFile whole(archive);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        const QString cut = dir.filePath(QStringLiteral("cortado.raf"));
        QFile half(cut);
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write(bytes.left(bytes.size() / 2));
        half.close();

        QProcess host;
        host.setProcessEnvironment(onDisplay());
        host.start(hostProgram(), {QStringLiteral("--abrir"), cut});
        QVERIFY(host.waitForStarted());
        QVERIFY2(pressIn(QStringLiteral("^Erro$"), QStringLiteral("Return")), "no error box on the display");
        QVERIFY2(finished(host), "r20-host --abrir still running after its error box was answered");
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("r20-host: R20AbreArquivo falhou: ")), qPrintable(err));
        QVERIFY2(err.contains(cut), qPrintable(err));  // the reason names the file
    }
};

QTEST_GUILESS_MAIN(TestHostOnDisplay)
#include "tst_host_on_display.moc"
