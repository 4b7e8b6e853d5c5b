// The day log beside the host executable (here: the test program).
#include "session/LogWriter.h"
#include "session/U_Global_Library.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Writes log lines at a fixed time and compares the raw bytes of the day file, so time stamp, line
// ends and UTF-8 text must match exactly. The files go to a LogPDV folder beside the test program,
// which init removes before every test and data row, so each starts without a day file.
class TestSaveLog : public QObject {
    Q_OBJECT
    const QDateTime now{QDate(2026, 3, 5), QTime(14, 7, 9)};
    // No separator is added, so hostExecutableFolder() has to end with one.
    QString folder() const { return hostExecutableFolder() + QStringLiteral("LogPDV/"); }
    QByteArray read(const QString &name) const
    {
        QFile f(folder() + name);
        // A file that cannot be opened reads as empty, so a missing day file shows up as a failed
        // comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() { QDir(folder()).removeRecursively(); }
    void cleanupTestCase() { QDir(folder()).removeRecursively(); }

    void lineRules_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << "Relatório emitido" << QByteArray("05/03/2026 14:07:09 - Relat\xc3\xb3rio emitido\r\n");
        QTest::newRow("INICIO") << "=== INICIO ===" << QByteArray("=== INICIO ===\r\n");
        QTest::newRow("FIM") << "=== FIM ===" << QByteArray("=== FIM ===\r\n\r\n");
        // With both words the line gets neither a time stamp nor the blank line that FIM alone
        // adds.
        QTest::newRow("both") << "INICIO e FIM" << QByteArray("INICIO e FIM\r\n");
        // The word is searched for anywhere in the text: CONFIMADO contains FIM and is written as
        // a closing line.
        QTest::newRow("FIM inside a word") << "CONFIMADO" << QByteArray("CONFIMADO\r\n\r\n");
        QTest::newRow("lower case") << "inicio do dia" << QByteArray("05/03/2026 14:07:09 - inicio do dia\r\n");
    }
    void lineRules()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        writeDayLog(message, QStringLiteral("R20_"), now);
        QCOMPARE(read(QStringLiteral("R20_260305.txt")), written);
    }

    void dayFileIsCreatedThenAppended()
    {
        // An empty prefix selects the name Notificacoes_. The call a minute later appends to the
        // same file, while the one a day later starts 260306.
        writeDayLog(QStringLiteral("um"), QString(), now);
        writeDayLog(QStringLiteral("dois"), QString(), now.addSecs(60));
        writeDayLog(QStringLiteral("amanhã"), QString(), now.addDays(1));
        QCOMPARE(read(QStringLiteral("Notificacoes_260305.txt")),
                 QByteArray("05/03/2026 14:07:09 - um\r\n05/03/2026 14:08:09 - dois\r\n"));
        QVERIFY(read(QStringLiteral("Notificacoes_260306.txt")).startsWith("06/03/2026 14:07:09 - "));
    }

    void folderThatCannotBeCreatedWritesNothing()
    {
        // A file in the folder's place: the folder cannot be made, and the call returns quietly.
        const QString blocker = hostExecutableFolder() + QStringLiteral("LogPDV");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TGlobal_Library library;
        library.SaveLog(QStringLiteral("nada"), QStringLiteral("X"));
        QVERIFY(QFileInfo(blocker).isFile());
        // Must go here: the folder clean-up does not delete a plain file, and this one would keep
        // later tests from creating the folder.
        QFile::remove(blocker);
    }

    void unwritableFileIsAnError()
    {
        // A folder where the day file should be: opening it for appending fails, and that is raised.
        QVERIFY(QDir().mkpath(folder() + QStringLiteral("Y260305.txt")));
        // The directory made above has the very name that prefix Y and this date give, yyMMdd
        // being 260305.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writeDayLog(QStringLiteral("x"), QStringLiteral("Y"), now));
    }
};

QTEST_GUILESS_MAIN(TestSaveLog)
#include "tst_savelog.moc"
