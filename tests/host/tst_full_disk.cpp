// r20-host writing onto a file system that fills while it writes (a 200 KB tmpfs, root only): every
// output either is complete and in place, or the export fails with the reason and an older file of
// that name is left as it was. Then the nightly export's next run, once there is room again.
#include "support/ErpTestFolder.h"

#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Content of the file already in place before each export; a failed run that truncated or partly
// overwrote it shows up in the byte-for-byte comparison afterwards.
const QByteArray kOlder("arquivo anterior, bom");

// The -1 stays when the program could not start, crashed or ran out of time, so it matches neither
// the 0 nor the 1 the tests expect.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// Waits up to 300000 ms (five minutes). QProcess buffers both channels while it waits, so a
// program that prints a lot does not block on a full pipe. On failure the output is dropped: out
// and err come back empty.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file that is missing or cannot be opened reads as empty, so compare the result only with
// content that is not empty.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ErpTestFolder> erp;
    QTemporaryDir dir;
    QString full;  // the tmpfs
    // Turns true only when the mount worked; cleanupTestCase unmounts on the strength of it.
    bool mounted = false;
    QString connection, month, day;

    // An empty name gives the folder itself with its trailing slash, which the nightly test puts
    // in PATH.
    QString bin(const QString &name) const { return qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/") + name; }

    // A failed check in here returns from this helper only: the test is marked as failed, but its
    // caller goes on to the next line.
    void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // Fills the tmpfs but for `room` bytes.
    void fill(qint64 room)
    {
        QFile filler(full + QStringLiteral("/enche"));
        QVERIFY(filler.open(QIODevice::Append));
        // With 196 KB available and a room of 48 KB, the filler grows by 148 KB. When less than
        // the room is left already, the difference is negative and nothing is written.
        const qint64 free = QStorageInfo(full).bytesAvailable() - room;
        if (free > 0) QVERIFY(filler.write(QByteArray(free, 'x')) == free);
    }

    // Hidden entries count too, so a work file whose name starts with a dot is also found.
    QStringList left() const
    {
        QStringList names = QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeOne(QStringLiteral("enche"));
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        full = dir.filePath(QStringLiteral("cheio"));
        QVERIFY(QDir().mkpath(full));
        // The user is checked first, so without root no mount is tried. The size option is the
        // limit: once 200 KB are in use, further writes fail for want of space.
        mounted = geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=200k") == 0;
        if (!mounted) QSKIP("a small tmpfs needs root and the right to mount (the unit tests of the devices cover a file-size limit)");
        // These options and the filter file below belong together: 31 days up to 31/03/2024 are
        // the whole month the filter asks for, and the volume per day has to make every output
        // larger than the room left on the tmpfs.
        erp::sample::SampleOptions options;
        options.days = 31;
        options.lastDay = QDate(2024, 3, 31);
        options.ordersPerDay = 2;
        options.lotsPerOrder = 20;
        options.weighingsPerOrder = 8;
        erp = std::make_unique<testsupport::ErpTestFolder>(options);
        connection = dir.filePath(QStringLiteral("conexao.txt"));
        write(connection, erp->connectionText().toUtf8());
        QVERIFY(QFile::setPermissions(connection, QFile::ReadOwner | QFile::WriteOwner));
        month = dir.filePath(QStringLiteral("mes.txt"));
        write(month, "dtDataInicio=01/03/2024\ndtDataFim=31/03/2024\n");
    }

    void cleanupTestCase()
    {
        // The lazy unmount works even if something still holds a file open there, and it comes
        // before the destructor of dir removes the folder that was the mount point.
        if (mounted) ::umount2(QFile::encodeName(full).constData(), MNT_DETACH);
    }

    // Each row's name is also the file name passed to r20-host; "convertido.pdf" selects the
    // conversion of an archive, the others an export from the database.
    void outputOnAFullDisk_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"mes.pdf", "mes.raf", "mes.xlsx", "convertido.pdf"}) QTest::newRow(name) << name;
    }
    void outputOnAFullDisk()
    {
        QFETCH(QString, name);
        const QString target = full + QLatin1Char('/') + name;
        // The month written where there is room: the file is bigger than the room left below.
        const QString roomy = dir.filePath(QStringLiteral("mes.raf"));
        const QStringList base = {QStringLiteral("--conn"), connection, QStringLiteral("--filtros"), month};
        // Whichever row runs first makes the archive and later rows reuse it, so a row can also be
        // run alone.
        if (!QFileInfo::exists(roomy))
            QCOMPARE(run(bin(QStringLiteral("r20-host")), base + QStringList{QStringLiteral("--exportar"), roomy},
                         QProcessEnvironment::systemEnvironment()).exitCode, 0);
        const QString reference = dir.filePath(QStringLiteral("ref-") + name);
        const QStringList arguments = name == QLatin1String("convertido.pdf")
                                          ? QStringList{QStringLiteral("--converter"), roomy, QStringLiteral("--exportar")}
                                          : base + QStringList{QStringLiteral("--exportar")};
        // The same arguments with a target where there is room: this proves that the command
        // works, so the later failure comes from the disk and not from the connection or the
        // filters.
        QCOMPARE(run(bin(QStringLiteral("r20-host")), arguments + QStringList{reference}, QProcessEnvironment::systemEnvironment()).exitCode, 0);
        const qint64 room = 48 * 1024;
        // An output of 49152 bytes or less could fit in the room left, and the export would then
        // rightly succeed.
        QVERIFY2(QFileInfo(reference).size() > room, qPrintable(QString::number(QFileInfo(reference).size())));

        // The order matters: the old filler goes first to make space for the older file, and that
        // file is written before fill measures the free space, or it would take its blocks out of
        // the room.
        QFile::remove(full + QStringLiteral("/enche"));
        write(target, kOlder);
        fill(room);
        const Run r = run(bin(QStringLiteral("r20-host")), arguments + QStringList{target}, QProcessEnvironment::systemEnvironment());
        QFile::remove(full + QStringLiteral("/enche"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Não foi possível gravar")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Não há espaço no disco")), qPrintable(r.err));
        // Neither success message may have been printed before the failure was noticed.
        QVERIFY2(!r.out.contains(QStringLiteral("gravada")) && !r.out.contains(QStringLiteral("página(s)")), qPrintable(r.out));
        QCOMPARE(contents(target), kOlder);
        // Only the older file remains, so no partial output stays behind under a temporary name.
        QCOMPARE(left(), QStringList{name});
        QFile::remove(target);
    }

    // The nightly export after a night whose disk was full: nothing of that night stays, so the next
    // run writes the day whole.
    void nightlyExportAfterAFullDisk()
    {
        const QString config = dir.filePath(QStringLiteral("noturna.conf"));
        write(config, QStringLiteral("CONEXAO=%1\nPASTA=%2\nPLANILHA=1\n").arg(connection, full).toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The build's programs come first in PATH, ahead of an installed copy with the same name.
        environment.insert(QStringLiteral("PATH"), bin(QString()) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        const QString nightly = QStringLiteral(R20_SOURCE_DIR "/packaging/r20-exportacao-noturna");
        const QStringList arguments = {nightly, QStringLiteral("--config"), config, QStringLiteral("--data"), QStringLiteral("05/03/2024")};

        // Leaves 4096 bytes, so the night's export runs out of space.
        fill(4 * 1024);
        const Run failed = run(QStringLiteral("sh"), arguments, environment);
        QCOMPARE(failed.exitCode, 1);
        for (const char *name : {"r20-2024-03-05.pdf", "r20-2024-03-05.xlsx"})
            QVERIFY2(!QFileInfo::exists(full + QLatin1Char('/') + QLatin1String(name)), name);

        // Without this the second run would meet the same full disk.
        QVERIFY(QFile::remove(full + QStringLiteral("/enche")));
        const Run next = run(QStringLiteral("sh"), arguments, environment);
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        QVERIFY(contents(full + QStringLiteral("/r20-2024-03-05.pdf")).startsWith("%PDF-"));
        // The header alone would also be there in a truncated PDF; the end marker shows that the
        // last bytes arrived. Trimming drops a line break after it.
        QVERIFY(contents(full + QStringLiteral("/r20-2024-03-05.pdf")).trimmed().endsWith("%%EOF"));
        // A workbook is a ZIP package, which starts with these four bytes.
        QVERIFY(contents(full + QStringLiteral("/r20-2024-03-05.xlsx")).startsWith("PK\x03\x04"));
    }
};

// The test itself needs no display: r20-host runs as a process of its own.
QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_full_disk.moc"
