// Report files against what the system and hostile users can do to them: a disk that fills up while
// a PDF or an archive is written, and archives crafted to inflate far beyond their size.
#include "platform/report/Archive.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PageStore.h"
#include "platform/report/ReportError.h"

#include <QDataStream>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace platform::report;

namespace {

// Pages of varied text, so that neither the PDF nor the archive compresses to nothing.
Document textDocument(int pages)
{
    Document doc;
    doc.title = QStringLiteral("Disco cheio");
    const int font = doc.fontIndex(FontSpec{});
    for (int p = 0; p < pages; ++p) {
        Page page;
        for (int line = 0; line < 60; ++line) {
            PageItem item;
            item.font = quint16(font);
            item.rect = QRectF(10, 10 + line * 4.5, 190, 4.2);
            item.origin = QPointF(10, 13.5 + line * 4.5);
            item.text = QStringLiteral("Página %1, linha %2: %3").arg(p).arg(line).arg(qHash(p * 100 + line), 0, 16);
            page.items.append(item);
        }
        doc.addPage(page);
    }
    doc.complete = true;
    return doc;
}

std::unique_ptr<Device> deviceFor(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("pdf")) return std::make_unique<PdfDevice>(path);
    return std::make_unique<ArchiveDevice>(path);
}

// A full file system of the system's own: a 64 KB tmpfs (root only), or a file-size limit that makes
// every write past it fail as the kernel says (EFBIG). Both fill in the middle of a write.
class FullMedium {
public:
    explicit FullMedium(const QString &kind) : m_kind(kind)
    {
        if (kind == QLatin1String("tmpfs")) {
            if (geteuid() != 0) return;
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
            m_reason = QStringLiteral("Não há espaço no disco");
        } else {
            getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            m_reason = QStringLiteral("O arquivo passou do tamanho máximo permitido");
        }
    }
    ~FullMedium()
    {
        if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        if (m_kind != QLatin1String("tmpfs")) {
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
        }
    }
    bool ready() const { return m_kind != QLatin1String("tmpfs") || m_mounted; }
    QString reason() const { return m_reason; }  // our words for the system's reason
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // From here on, writes fail.
    void fill()
    {
        if (m_kind == QLatin1String("tmpfs")) {
            // Full but for two pages: the next block is written in part, as on a real disk.
            QFile filler(path(QStringLiteral("enche")));
            if (filler.open(QIODevice::WriteOnly))
                while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) {}
            filler.resize(qMax<qint64>(0, filler.size() - 8192));
        } else {
            rlimit limit = m_oldLimit;
            limit.rlim_cur = 16 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    }

private:
    QString m_kind;
    QTemporaryDir m_dir;
    bool m_mounted = false;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = SIG_DFL;
    QString m_reason;
};

QByteArray record(quint8 type, const QByteArray &fields)
{
    const QByteArray payload = qCompress(fields, 9);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << type << quint32(payload.size());
    return bytes + payload;
}

template <typename... Fields>
QByteArray fieldsOf(const Fields &...fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    (out << ... << fields);
    return bytes;
}

// A page record of `count` text items whose texts are `text`.
QByteArray pageOf(quint32 count, const QString &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << count;
    for (quint32 i = 0; i < count; ++i) {
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << quint8(0) << quint8(0) << quint16(0) << qint32(-1) << quint32(0xff000000);
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        out << 0.0f;
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        out << 10.0 << 10.0 << 100.0 << 5.0 << 10.0 << 14.0 << text;
    }
    return record(4, bytes);
}

QByteArray archiveHeader()
{
    QByteArray bytes("R20RAF\r\n", 8);
    QDataStream out(&bytes, QIODevice::Append);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint16(1) << quint16(0);
    bytes += record(1, fieldsOf(QStringLiteral("Forjado"), 210.0, 297.0));
    bytes += record(2, fieldsOf(QStringLiteral("Arial"), 10.0, false, false));
    return bytes;
}

QByteArray archiveEnd(quint32 pages) { return record(0, fieldsOf(pages, true)); }

}  // namespace

class tst_ReportFiles : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void fullDiskGivesTheSystemsReason_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("named");  // the file the message names
        // The tmpfs holds only the output file; a file-size limit holds every file of the process, so
        // there the document stays within its window of pages in memory and only the output grows.
        for (const char *device : {"pdf", "archive"})
            for (const char *medium : {"tmpfs", "file size limit"})
                QTest::addRow("%s, %s", device, medium)
                    << QString::fromLatin1(device) << QString::fromLatin1(medium)
                    << (medium == QLatin1String("tmpfs") ? 40 : PageStore::DefaultWindow) << "relatorio.";
        // Beyond it, pages leave memory for the temporary file while the output is written.
        QTest::addRow("pages beyond the window, file size limit")
            << "pdf" << "file size limit" << PageStore::DefaultWindow + 20 << "libr20-";
    }
    void fullDiskGivesTheSystemsReason()
    {
        QFETCH(QString, device);
        QFETCH(QString, medium);
        QFETCH(int, pages);
        QFETCH(QString, named);
        FullMedium full(medium);
        if (!full.ready()) QSKIP("a tiny tmpfs needs root and the right to mount");
        const QString path = full.path(QStringLiteral("relatorio.") + device);
        const Document doc = textDocument(pages);
        const auto output = deviceFor(device, path);
        full.fill();
        try {
            writeDocument(doc, *output);
            QFAIL("the write must fail");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(full.reason()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(path));
    }

    // Crafted archives that would inflate far beyond their size are refused before they are inflated,
    // with the reader's own message; sound archives as large still open.
    void inflationIsBoundedByTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString tooLarge = QStringLiteral("não foi aberto: descompactado");
        const QString corrupt = QStringLiteral("corrompido ou incompleto");
        // 24 pages of one item whose text is 4 M characters: about 200 KB that inflate to 200 MB.
        QByteArray huge = archiveHeader();
        const QByteArray hugePage = pageOf(1, QString(4 * 1024 * 1024, QLatin1Char('x')));
        for (int p = 0; p < 24; ++p) huge += hugePage;
        QTest::newRow("huge texts") << huge + archiveEnd(24) << tooLarge;
        // 40 pages of 100,000 empty items each: ~7 MB of items from little more than 100 KB.
        QByteArray many = archiveHeader();
        const QByteArray manyPage = pageOf(100000, QString());
        for (int p = 0; p < 40; ++p) many += manyPage;
        QTest::newRow("many items") << many + archiveEnd(40) << tooLarge;
        // A record that says it inflates to 500 MB from a few bytes: no zlib stream can.
        QByteArray liar = archiveHeader();
        QByteArray page = pageOf(1, QStringLiteral("x"));
        page[5] = char(0x1f);  // the payload's expected size, big-endian, after type and length
        QTest::newRow("inflated size a lie") << liar + page + archiveEnd(1) << corrupt;
        // A page that claims more items than its bytes can hold.
        QByteArray count = archiveHeader();
        QByteArray fields;
        QDataStream out(&fields, QIODevice::WriteOnly);
        out << quint32(4'000'000'000u);
        count += record(4, fields);
        QTest::newRow("item count past the record") << count + archiveEnd(1) << corrupt;
    }
    void inflationIsBoundedByTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(QStringLiteral("forjado.raf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        try {
            readArchive(path);
            QFAIL("a crafted archive must not open");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY(e.message().contains(QLatin1String("forjado.raf")));
        }
    }

    void soundArchivesOfManyPagesOpen()
    {
        const QString path = m_dir.filePath(QStringLiteral("grande.raf"));
        const Document doc = textDocument(400);
        ArchiveDevice archive(path);
        writeDocument(doc, archive);
        const Document copy = readArchive(path);
        QCOMPARE(copy.pageCount(), 400);
        QCOMPARE(copy.page(399).items.last().text, doc.page(399).items.last().text);
    }
};

QTEST_MAIN(tst_ReportFiles)
#include "tst_ReportFiles.moc"
