// Hosts that leave without LibExit, or call the library after it: real processes (a small C host
// that loads libr20.so with dlopen, with and without a QApplication of its own) on the embedded ERP
// and on the Oracle and ODBC engines, whose drivers cannot connect here. Each must end with the
// host's own exit status, whatever the library still held. And the C host without a display.
#include "erp/sample/SampleErp.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Both values go into the sample ERP and into the connection files, so the two sides agree as long
// as they are taken from here.
const QString kPassword = QStringLiteral("Desossa#2024");
const QString kRolePassword = QStringLiteral("ZR90Q6NP5A3LE1H3KL9GZ0QO8QH0T");
// Compared letter by letter with the message the host prints, so a change to the library's wording
// must be repeated here.
const QString kReleased = QStringLiteral("A biblioteca já foi liberada (LibExit).");

// The defaults describe a failure: a Run that was never filled in does not pass verifyOwnExit.
struct Run {
    bool finished = false, crashed = true;
    int exitCode = -1;
    QStringList lines;  // one per call: step, status, message
    QString err;
};
}  // namespace

// Each call of host() starts a new process, so a library released or left loaded in one run has no
// effect on the next.
class TestHostExit : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Filled by writeConnection. An engine without an entry yields an empty path, which the host
    // would receive as its connection file.
    QMap<QString, QString> connectionFiles;  // by engine

    // The host's arguments are the library's path, the connection file and then the steps, in the
    // order given. Nothing is checked here: the caller passes the result to verifyOwnExit.
    Run host(const QString &program, const QString &engine, const QStringList &steps,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.setProgram(program);
        p.setArguments(QStringList{qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/libr20.so"),
                                   connectionFiles.value(engine)} + steps);
        p.start();
        Run run;
        // False after 60 seconds, and also when the program could not be started.
        run.finished = p.waitForFinished(60000);
        if (!run.finished) {
            p.kill();
            // Waits for the killed process to be collected, so that the status and the output read
            // below are final.
            p.waitForFinished();
        }
        run.crashed = p.exitStatus() != QProcess::NormalExit;
        run.exitCode = p.exitCode();
        // Drops the empty piece after the last line break. The space that ends a line with an
        // empty message stays, which is why the expected lines read "dbsync 0 " with a space at
        // the end.
        run.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // The checks return from this function only, so a caller goes on after a failure and must not
    // rely on the run having been good.
    static void verifyOwnExit(const Run &run)
    {
        QVERIFY2(run.finished, "the host did not end");
        QVERIFY2(!run.crashed, qPrintable(run.err));
        // 7 is the status these tests expect from the host itself; a 0, a 1 or a sanitizer's own
        // status means that something else decided how the process ended.
        QVERIFY2(run.exitCode == 7, qPrintable(QStringLiteral("exit status %1\n%2").arg(run.exitCode).arg(run.err)));
        // A sanitizer can report an error and still leave the exit status alone, as the undefined
        // behaviour one does by default, so its text is searched for as well.
        QVERIFY2(!run.err.contains(QLatin1String("Sanitizer")) && !run.err.contains(QLatin1String("runtime error")),
                 qPrintable(run.err));
    }

    void writeConnection(const QString &engine, const QString &text)
    {
        const QString path = dir.filePath(engine + QStringLiteral(".txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        connectionFiles.insert(engine, path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString erpFolder = dir.filePath(QStringLiteral("erp"));
        // The three values are filled in by a single call, which replaces all markers in one pass:
        // a percent sign inside a value is not taken for another marker.
        const QString embedded = QStringLiteral("DRIVER=SQLite\nSERVER NAME=%1\nUSER NAME=R20DEMO\nPASSWORD=%2\n"
                                                "ROLE PASSWORD=%3\nDEFAULT COMPANY=1\n")
                                     .arg(erpFolder, kPassword, kRolePassword);
        erp::sample::SampleOptions options;
        options.folder = erpFolder;
        // The sample is generated with the login parsed from the same text that the host will
        // read, so names and passwords cannot drift apart.
        options.login = erp::parseConnectionText(embedded);
        options.days = 1;  // 05/03/2024, small: what the headless host exports
        options.ordersPerDay = 2;
        options.lotsPerOrder = 6;
        options.weighingsPerOrder = 4;
        erp::sample::generateSampleErp(options);
        writeConnection(QStringLiteral("embedded"), embedded);
        writeConnection(QStringLiteral("oracle"), QStringLiteral("SERVER NAME=ORCL\nUSER NAME=zelta\nPASSWORD=%1\n"
                                                                 "ROLE PASSWORD=%2\n").arg(kPassword, kRolePassword));
        // Names a data source that is not expected to exist, so the connection fails while the
        // ODBC engine is still put to use.
        writeConnection(QStringLiteral("odbc"), QStringLiteral("DRIVER=ODBC\nSERVER NAME=R20_NO_SUCH_DSN\nUSER NAME=zelta\n"
                                                               "PASSWORD=%1\nROLE PASSWORD=%2\n").arg(kPassword, kRolePassword));
    }

    void leavingWithoutLibExit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("steps");
        const QList<std::pair<const char *, QString>> hosts = {{"no Qt", QStringLiteral(R20_EXIT_HOST)},
                                                               {"own QApplication", QStringLiteral(R20_EXIT_HOST_APP)}};
        // Two hosts, three engines and four endings make 24 rows, each a process of its own.
        for (const auto &[hostName, program] : hosts) {
            for (const char *engine : {"embedded", "oracle", "odbc"}) {
                for (const char *ending : {"return", "exit", "dlclose return", "dlclose exit"}) {
                    // The ending is split at the space: "dlclose exit" gives the steps dbsync,
                    // dlclose, exit, and the row is called, for example, "no Qt, oracle, dlclose
                    // exit".
                    QTest::addRow("%s, %s, %s", hostName, engine, ending)
                        << program << QString::fromLatin1(engine)
                        << (QStringList{QStringLiteral("dbsync")} + QString::fromLatin1(ending).split(QLatin1Char(' ')));
                }
            }
        }
    }
    void leavingWithoutLibExit()
    {
        QFETCH(QString, program);
        QFETCH(QString, engine);
        QFETCH(QStringList, steps);
        const Run run = host(program, engine, steps);
        verifyOwnExit(run);
        // Must come before the next check, since first() may not be called on an empty list.
        QVERIFY2(!run.lines.isEmpty(), qPrintable(run.err));
        // Connected on the embedded ERP; no Oracle or ODBC database is reachable here.
        QCOMPARE(run.lines.first().startsWith(QLatin1String("dbsync 0")), engine == QLatin1String("embedded"));
    }

    // A host with no display, no platform named and no locale, as a service or cron runs it: the
    // exports that make no window work, with nothing on standard error, and a window is refused.
    void headlessHostExportsWithoutADisplay()
    {
        // Starts empty instead of as a copy of this process's environment, so DISPLAY,
        // QT_QPA_PLATFORM and the locale variables are absent. PATH and the sanitizer options are
        // put back, so that an instrumented build keeps its settings.
        QProcessEnvironment bare;
        for (const char *kept : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(kept)) bare.insert(QLatin1String(kept), qEnvironmentVariable(kept));
        const QString filters = dir.filePath(QStringLiteral("dia.txt"));
        QFile text(filters);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("dtDataInicio=05/03/2024\ndtDataFim=05/03/2024\n");
        // Closed before the host starts, or the text could still be in this process's buffer when
        // the host reads the file.
        text.close();
        const QString out = dir.filePath(QStringLiteral("sem-tela"));
        QVERIFY(QDir().mkpath(out));
        // The order counts: the archive is exported before the step that converts it, and show
        // comes after the exports so that libexit is seen to work after a refused window.
        const QStringList steps = {QStringLiteral("dbsync"), QStringLiteral("filtros=") + filters,
                                   QStringLiteral("exportar=%1/r20.pdf").arg(out), QStringLiteral("exportar=%1/r20.xlsx").arg(out),
                                   QStringLiteral("exportar=%1/r20.raf").arg(out),
                                   QStringLiteral("converter=%1/r20.raf=%1/convertido.pdf").arg(out), QStringLiteral("show"),
                                   QStringLiteral("libexit")};
        const Run run = host(QStringLiteral(R20_EXIT_HOST), QStringLiteral("embedded"), steps, bare);
        verifyOwnExit(run);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // Eight steps give seven lines: "filtros=" only sets the filters for the exports and
        // prints nothing.
        QCOMPARE(run.lines.size(), 7);
        QCOMPARE(run.lines[0], QStringLiteral("dbsync 0 "));
        // The day of the sample: two pages, whichever way they are written.
        QCOMPARE(run.lines[1], QStringLiteral("exportar=%1/r20.pdf 0 2 ").arg(out));
        // A workbook has no pages, so its successful export reports 0 where the PDF and the
        // archive report 2.
        QCOMPARE(run.lines[2], QStringLiteral("exportar=%1/r20.xlsx 0 0 ").arg(out));
        QCOMPARE(run.lines[3], QStringLiteral("exportar=%1/r20.raf 0 2 ").arg(out));
        QCOMPARE(run.lines[4], QStringLiteral("converter=%1/r20.raf=%1/convertido.pdf 0 2 ").arg(out));
        QVERIFY2(run.lines[5].startsWith(QStringLiteral("show 1 Não há tela para mostrar a janela do relatório R20")),
                 qPrintable(run.lines[5]));
        QCOMPARE(run.lines[6], QStringLiteral("libexit 0 "));
        // Reads just the first bytes of each output: the PDF header, or the four bytes that start
        // a ZIP package such as a workbook. The archive is not in the list because the conversion
        // has already read it back.
        for (const auto &[name, start] : {std::pair{"r20.pdf", QByteArray("%PDF-")}, std::pair{"convertido.pdf", QByteArray("%PDF-")},
                                          std::pair{"r20.xlsx", QByteArray("PK\x03\x04")}}) {
            QFile written(out + QLatin1Char('/') + QLatin1String(name));
            QVERIFY2(written.open(QIODevice::ReadOnly), name);
            QVERIFY2(written.read(start.size()) == start, name);
        }
        // The PDF names the report, the session's user, the filters and its date, read back by a reader
        // of its own (the update that adds them must leave every page readable).
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {out + QStringLiteral("/r20.pdf")});
        QVERIFY(info.waitForFinished(60000));
        const QString said = QString::fromUtf8(info.readAllStandardOutput());
        // pdfinfo can complain about a damaged structure on standard error and still print the
        // fields, so that channel must be empty too.
        QVERIFY2(info.exitCode() == 0 && info.readAllStandardError().isEmpty(), qPrintable(said));
        // A dot does not match a line break here, so each field must stand on its own line, and
        // the (.*\n)* groups skip whatever lines pdfinfo prints between them. The date only has to
        // be present; the page count must agree with the 2 the export reported.
        const QRegularExpression expected(QStringLiteral(
            "Title:\\s+R20 - Rastreabilidade - Síntese de Produção \\(Desossa\\)\n"
            "Subject:\\s+Linha de Produção: <Todas>; Data Produção: 05/03/2024 A 05/03/2024; Ordem Produção: <Todas>; "
            "Destino: <Todos>; Tipo Peça: Traseiro Serrote / Ponta de Agulha / Dianteiro; Produto: <Todos>\n"
            "Author:\\s+R20DEMO\n(.*\n)*CreationDate:\\s+\\S+.*\n(.*\n)*Pages:\\s+2\n"));
        QVERIFY2(expected.match(said).hasMatch(), qPrintable(said));
    }

    // A run killed while it wrote left its work files in the temporary folder: the next start of the
    // library removes them, and leaves those of a process that still runs.
    void workFilesOfADeadRunGoAtTheNextStart()
    {
        // Passed to the host as TMPDIR, so the clean-up looks in this folder and not in the
        // system's, where other runs may be at work.
        QTemporaryDir temp;
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        // Taken while the process is still known to QProcess, which returns 0 once it has
        // finished. Waiting for its end then makes this the number of a process that is gone.
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // The process number is the second part of the name: for process 4321 the folder is
        // libr20-4321-planilha-AbC123.
        const QString dead = temp.filePath(QStringLiteral("libr20-%1-planilha-AbC123").arg(deadPid));
        const QString deadPages = temp.filePath(QStringLiteral("libr20-%1-paginas-XyZ789.raf").arg(deadPid));
        // Carries the number of this test, which keeps running while the host starts, so its owner
        // counts as alive.
        const QString alive = temp.filePath(QStringLiteral("libr20-%1-planilha-DeF456").arg(QCoreApplication::applicationPid()));
        // The number of a dead process under another prefix: the number alone must not be enough
        // for a removal.
        const QString other = temp.filePath(QStringLiteral("outro-%1").arg(deadPid));
        // The folders are not empty, so removing the dead one takes a recursive delete.
        for (const QString &folder : {dead, alive, other}) QVERIFY(QDir().mkpath(folder + QStringLiteral("/xl")));
        QFile pages(deadPages);
        QVERIFY(pages.open(QIODevice::WriteOnly));
        pages.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        // The only step is dbsync, without libexit, so the removal has to happen when the library
        // starts and not when it is released.
        const Run run = host(QStringLiteral(R20_EXIT_HOST), QStringLiteral("embedded"), {QStringLiteral("dbsync")}, environment);
        verifyOwnExit(run);
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(!QFileInfo::exists(deadPages));
        QVERIFY(QFileInfo::exists(alive));
        QVERIFY(QFileInfo::exists(other));
    }

    void everyExportFailsAfterLibExit_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("no Qt") << QStringLiteral(R20_EXIT_HOST);
        QTest::newRow("own QApplication") << QStringLiteral(R20_EXIT_HOST_APP);
    }
    void everyExportFailsAfterLibExit()
    {
        QFETCH(QString, program);
        // The first dbsync shows that the connection was good, so the later refusals come from the
        // release alone. The second libexit must be refused too, instead of releasing twice.
        const Run run = host(program, QStringLiteral("embedded"),
                             {QStringLiteral("dbsync"), QStringLiteral("libexit"), QStringLiteral("dbsync"),
                              QStringLiteral("empresa"), QStringLiteral("show"), QStringLiteral("libexit")});
        verifyOwnExit(run);
        const QStringList expected = {
            QStringLiteral("dbsync 0 "), QStringLiteral("libexit 0 "),
            QStringLiteral("dbsync 1 ") + kReleased, QStringLiteral("empresa 1 ") + kReleased,
            QStringLiteral("show 1 ") + kReleased, QStringLiteral("libexit 1 ") + kReleased,
        };
        // Compares the whole list: six steps, six lines, in order. The calls after the release
        // give status 1 and the same message, and the process still ends with its own status.
        QCOMPARE(run.lines, expected);
    }
};

// No display is needed here either: whatever uses widgets runs inside the host processes.
QTEST_GUILESS_MAIN(TestHostExit)
#include "tst_host_exit.moc"
