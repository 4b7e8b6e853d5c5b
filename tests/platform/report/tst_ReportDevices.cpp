// The PDF and archive devices: real files, read back with poppler's tools and the archive reader;
// failures that must leave no file behind.
#include "ReportFixture.h"

#include "platform/report/Archive.h"
#include "platform/report/PageStore.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;

namespace {

// Encodes a picture of one flat colour in memory: the buffer writes straight into `png`, so no
// file is needed.
QByteArray pngBytes(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// A report of products: code (left), description (left), weight (right, "#,0.000;-#,0.000"),
// a logo in the page header, page numbers in the footer.
struct ProductReport {
    // Declared before the report, which is given a bare pointer to it: members are destroyed in
    // reverse order, so the data outlives the report.
    std::unique_ptr<ResultDataSet> data;
    Report report;
    Image *logo;

    explicit ProductReport(int rows)
    {
        QList<QVariantList> list;
        // Each value follows from the row number, so a test can work out what a row must say: row
        // 2 is COD2 with weight 2223, printed as 2.223,000.
        for (int i = 1; i <= rows; ++i)
            list.append({QStringLiteral("COD%1").arg(i), QStringLiteral("Produto número %1").arg(i), i * 1111.5});
        data = dataSet({"CODIGO", "DESCRICAO", "PESO"}, list);
        report.setDataSet(data.get());
        report.setDocumentName("Produtos");
        report.pageHeader()->setHeight(20);
        logo = new Image(report.pageHeader(), "logo");
        logo->setGeometry(0, 0, 40, 16);
        logo->loadFromData(pngBytes(120, 48));
        auto *title = new Label(report.pageHeader(), "title", "Relatório de Produtos");
        title->setFont("Arial", 14, true);
        title->setGeometry(60, 2, 120, 7);
        title->setAlignment(Qt::AlignRight);
        report.pageFooter()->setHeight(8);
        auto *page = new SystemVariable(report.pageFooter(), "pag", SystemVariable::Variable::PageNumber);
        page->setGeometry(150, 2, 30, 5);
        page->setAlignment(Qt::AlignRight);
        report.detail()->setHeight(5);
        // The column name doubles as the name of the text item. Left edges count from the page
        // margin, not from the paper's edge.
        auto add = [&](const QString &field, double left, double width, Qt::Alignment align, const QString &format = {}) {
            auto *t = new DBText(report.detail(), field);
            t->setDataField(data.get(), field);
            t->setGeometry(left, 0, width, 4.2);
            t->setAlignment(align);
            t->setDisplayFormat(format);
            t->setFont("Arial", 9);
        };
        add("CODIGO", 0, 25, Qt::AlignLeft);
        add("DESCRICAO", 30, 80, Qt::AlignLeft);
        add("PESO", 120, 50, Qt::AlignRight, "#,0.000;-#,0.000");
    }
};

// Returns the program's standard output, or an empty string if it does not start, takes over 60
// seconds or exits with an error. Two failed runs therefore compare equal, so callers must also
// check for expected content.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Replaces whatever the file held. The bytes are flushed when `file` goes out of scope, so a
// caller can read them back at once. A failed QVERIFY marks the test as failed but returns from
// this helper only.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// Generates the product report into real files and inspects them from outside, with poppler for
// PDFs and readArchive() for archives. The tests share one temporary folder, so each uses file
// names of its own; the folder is removed with the test object.
class tst_ReportDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfTextStandsInColumns();
    void pdfEmbedsFontsAndLogoOnce();
    void pdfCannotBeCreated_data();
    void pdfCannotBeCreated();
    void failedRunLeavesNoFile();
    void archiveRoundTrip_data();
    void archiveRoundTrip();
    void archiveOfRangeHoldsThosePages();
    void badArchive_data();
    void badArchive();

private:
    QTemporaryDir m_dir;
};

void tst_ReportDevices::initTestCase()
{
    // Expected weights are built with the default QLocale(), and the reports are expected to print
    // Brazilian separators, so this must come before any report runs.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase() skips the tests of the whole class.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("poppler-utils is needed");
}

void tst_ReportDevices::pdfTextStandsInColumns()
{
    ProductReport r(120);
    const QString path = m_dir.filePath("produtos.pdf");
    PdfDevice pdf(path);
    QVERIFY(r.report.generate(pdf));
    const QString text = run("pdftotext", {"-layout", path, "-"});
    QVERIFY(!text.isEmpty());
    // pdftotext ends each page with a form feed; dropping empty parts keeps the last one from
    // counting as an extra page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), r.report.document()->pageCount());

    // Each row on one line: code, description, then the weight, right-aligned with the other weights.
    int weightEnd = -1, codeStart = -1, rowsSeen = 0;
    for (const QString &line : text.split('\n')) {
        // Matches only complete product rows; the title and footer lines fall through. The weight
        // must have a decimal comma and exactly three decimals.
        static const QRegularExpression row(R"(^(\s*)(COD\d+)\s+(Produto número \d+)\s+([\d.]+,\d{3})\s*$)");
        const auto m = row.match(line);
        if (!m.hasMatch()) continue;
        ++rowsSeen;
        // The row number is recovered from the code and gives the other expected values: COD17
        // yields 17, hence 17 * 1111.5 = 18895.5, which must read 18.895,500.
        const int n = m.captured(2).mid(3).toInt();
        QCOMPARE(m.captured(3), QStringLiteral("Produto número %1").arg(n));
        QCOMPARE(m.captured(4), QLocale().toString(n * 1111.5, 'f', 3));
        const int end = int(m.capturedEnd(4));
        // The first row found sets the reference columns for the rows after it.
        if (weightEnd < 0) weightEnd = end, codeStart = int(m.capturedStart(2));
        // The text layout rounds positions to character cells; exact positions are checked below.
        QVERIFY2(qAbs(end - weightEnd) <= 2, qPrintable(line));
        QCOMPARE(int(m.capturedStart(2)), codeStart);
    }
    // Without this count the loop would pass even if no line matched.
    QCOMPARE(rowsSeen, 120);

    // Word boxes in points: codes share their left edge, weights their right edge (the box's right
    // edge: 12.7 + 120 + 50 mm).
    const QString boxes = run("pdftotext", {"-bbox", path, "-"});
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string; the `re` delimiter prevents that. The groups are left edge, right edge and word.
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    int codes = 0, weights = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const QString w = m.captured(3);
        if (w.startsWith("COD")) {
            ++codes;
            // The left margin of 12.7 mm is half an inch, or 36 points.
            QVERIFY2(qAbs(m.captured(1).toDouble() - 12.7 / 25.4 * 72) < 0.5, qPrintable(m.captured(0)));
        } else if (w.contains(',') && w.size() > 4) {
            // The weights are the words with a comma: the smallest, 1.111,500, is well over four
            // characters.
            ++weights;
            // 182.7 mm is about 517.9 points. The right edge holds for short and long weights
            // alike only if each is aligned by its real width.
            QVERIFY2(qAbs(m.captured(2).toDouble() - 182.7 / 25.4 * 72) < 0.5, qPrintable(m.captured(0)));
        }
    }
    QCOMPARE(codes, 120);
    QCOMPARE(weights, 120);
    QVERIFY(pages.first().contains("Relatório de Produtos"));
    // The footer number is the last text on a page, so the last page must end with the page count.
    QVERIFY(pages.last().trimmed().endsWith(QString::number(pages.size())));
}

void tst_ReportDevices::pdfEmbedsFontsAndLogoOnce()
{
    ProductReport r(200);
    const QString path = m_dir.filePath("fontes.pdf");
    PdfDevice pdf(path);
    QVERIFY(r.report.generate(pdf));
    QVERIFY(r.report.document()->pageCount() >= 4);
    const QString fonts = run("pdffonts", {path});
    // The report asks for Arial; the check expects Liberation Sans in its place, so that font must
    // be installed.
    QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
    // The first two lines of pdffonts are column titles and a rule.
    for (const QString &line : fonts.split('\n').mid(2))
        if (!line.trimmed().isEmpty()) QVERIFY2(line.contains(" yes "), qPrintable(line));  // embedded
    const QString images = run("pdfimages", {"-list", path});
    // Two heading lines are subtracted here as well; the rest is one line for each time a page
    // draws the logo.
    QCOMPARE(images.split('\n', Qt::SkipEmptyParts).size() - 2, r.report.document()->pageCount());  // one use a page
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Counts image objects in the raw bytes, so it tells a shared logo from one copied into each
    // page, which the list above does not.
    QCOMPARE(file.readAll().count("/Subtype /Image"), 1);  // stored once
}

void tst_ReportDevices::pdfCannotBeCreated_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder missing") << m_dir.filePath("nao/existe/Report.pdf") << "não existe";
    // /proc exists but takes no new files, even from root, so this row works for any user.
    QTest::newRow("folder not writable") << "/proc/Report.pdf" << "Não foi possível criar o arquivo";
    QTest::newRow("name is a folder") << m_dir.path() << "pasta";
    QTest::newRow("no name") << "" << "não foi informado";
}

void tst_ReportDevices::pdfCannotBeCreated()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    ProductReport r(3);
    PdfDevice pdf(path);
    try {
        // The failure may come at any point up to the end of generate(); the PdfDevice constructor
        // stands outside the try and must not throw.
        r.report.generate(pdf);
        QFAIL("the run must fail");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // The exception must also reset the report's running state, or it would still count as
    // generating.
    QVERIFY(!r.report.isGenerating());
    // The folder row is left out because its path exists from the start.
    if (!path.isEmpty() && path != m_dir.path()) QVERIFY(!QFile::exists(path));
}

void tst_ReportDevices::failedRunLeavesNoFile()
{
    // A folder of its own, since the listing below must see nothing from other tests.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath("Report.pdf");
    const QString rafPath = dir.filePath("ReportArchive.raf");
    // An earlier PDF at the target path shows whether a failed run touches what was there.
    writeFile(pdfPath, "older file");
    ProductReport r(300);
    // A handler that fails on the third page, as a database error would.
    int headers = 0;
    // The handler counts page headers, so it throws once two pages are already under way. The 300
    // rows fill more than the three pages it needs.
    r.report.pageHeader()->setBeforePrint([&](Band *) {
        if (++headers == 3) throw platform::db::DbError("ORA-03113: fim de arquivo no canal de comunicação");
    });
    for (Device *device : QList<Device *>{new PdfDevice(pdfPath), new ArchiveDevice(rafPath)}) {
        // Both devices share the counter; without the reset the second run would start past 3 and
        // never throw.
        headers = 0;
        // The database error must arrive with its own type, not wrapped in a ReportError.
        QVERIFY_THROWS_EXCEPTION(platform::db::DbError, r.report.generate(*device));
        // Deleted before the folder is listed, so anything a device cleans up in its destructor is
        // gone by then.
        delete device;
    }
    QDir folder(dir.path());
    QCOMPARE(folder.entryList(QDir::Files), QStringList{"Report.pdf"});  // no temporary file left
    QFile older(pdfPath);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older file"));
}

void tst_ReportDevices::archiveRoundTrip_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("three pages") << 130;
    // Most pages of the generated document are kept in its temporary file and read back from there,
    // by the archive device as it writes and by the comparison below.
    QTest::newRow("pages beyond the memory window") << 48 * (PageStore::DefaultWindow + 20);
}

void tst_ReportDevices::archiveRoundTrip()
{
    QFETCH(int, rows);
    ProductReport r(rows);
    const QString path = m_dir.filePath("produtos.raf");
    ArchiveDevice archive(path);
    QVERIFY(r.report.generate(archive));
    const Document &original = *r.report.document();
    const Document copy = readArchive(path);
    QVERIFY(copy.complete);
    QCOMPARE(copy.title, QString("Produtos"));
    QCOMPARE(copy.pageSize, original.pageSize);
    QCOMPARE(copy.fonts.size(), original.fonts.size());
    // Items refer to fonts by index, so the order must survive as well as the fonts.
    for (int i = 0; i < copy.fonts.size(); ++i) QVERIFY(copy.fonts[i] == original.fonts[i]);
    QCOMPARE(copy.images.size(), 1);
    // The decoded picture may come back in another pixel format; converting both sides compares
    // the pixels alone.
    QCOMPARE(copy.images[0].convertToFormat(QImage::Format_RGB32), original.images[0].convertToFormat(QImage::Format_RGB32));
    QCOMPARE(copy.pageCount(), original.pageCount());
    // Confirms that the larger case really used the temporary file and the smaller one did not.
    QCOMPARE(original.pageStore().fileSize() > 0, original.pageCount() > PageStore::DefaultWindow);
    for (int p = 0; p < copy.pageCount(); ++p) {
        const QList<PageItem> a = original.page(p).items;
        const QList<PageItem> b = copy.page(p).items;
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].kind, a[i].kind);
            QCOMPARE(b[i].flags, a[i].flags);
            QCOMPARE(b[i].font, a[i].font);
            QCOMPARE(b[i].image, a[i].image);
            QCOMPARE(b[i].color, a[i].color);
            QCOMPARE(b[i].penWidth, a[i].penWidth);
            QCOMPARE(b[i].rect, a[i].rect);
            QCOMPARE(b[i].origin, a[i].origin);
            QCOMPARE(b[i].text, a[i].text);
        }
    }
    // Printed from the archive, the PDF says what the report said.
    const QString direct = m_dir.filePath("direto.pdf"), fromArchive = m_dir.filePath("arquivo.pdf");
    PdfDevice directPdf(direct), archivePdf(fromArchive);
    // writeDocument() sends a finished document to a device without running the report again.
    writeDocument(original, directPdf);
    writeDocument(copy, archivePdf);
    const QString expected = run("pdftotext", {"-layout", direct, "-"});
    // Row 130 exists in both cases. The check also rules out an empty result from a failed tool,
    // which would make the next comparison meaningless.
    QVERIFY(expected.contains("COD130"));
    QCOMPARE(run("pdftotext", {"-layout", fromArchive, "-"}), expected);
}

void tst_ReportDevices::archiveOfRangeHoldsThosePages()
{
    ProductReport r(200);
    const QString path = m_dir.filePath("faixa.raf");
    ArchiveDevice archive(path);
    // Pages 2 and 3 of the report become pages 0 and 1 of the copy, but their footers keep the
    // original numbers.
    QVERIFY(r.report.generate(archive, PageRange{2, 3}));
    const Document copy = readArchive(path);
    QCOMPARE(copy.pageCount(), 2);
    // An archive of a range must not pass for the whole report.
    QVERIFY(!copy.complete);
    auto hasText = [](const Page &page, const QString &text) {
        // Compares the whole text of an item, so "2" is not found in COD2 or 2.223,000.
        return std::any_of(page.items.cbegin(), page.items.cend(), [&](const PageItem &i) { return i.text == text; });
    };
    QVERIFY(hasText(copy.page(0), "2"));
    QVERIFY(hasText(copy.page(1), "3"));
}

// Writes one sound archive and derives the damaged ones from its bytes. The numbered positions
// below depend on the layout: 8 bytes of signature, two 16-bit numbers, then records of a type
// byte, a 32-bit big-endian length and the payload.
void tst_ReportDevices::badArchive_data()
{
    ProductReport r(60);
    const QString good = m_dir.filePath("bom.raf");
    ArchiveDevice archive(good);
    r.report.generate(archive);
    QFile file(good);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();

    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString corrupt = "corrompido ou incompleto";
    QTest::newRow("empty") << QByteArray() << "não é um arquivo de relatório";
    QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n...") << "não é um arquivo de relatório";
    // Twelve bytes are exactly the signature and the two numbers, with no record after them.
    QTest::newRow("header only") << bytes.left(12) << corrupt;
    QTest::newRow("cut in a record") << bytes.left(bytes.size() / 2) << corrupt;
    // The pages are all there, yet a file cut inside its last record must still be refused.
    QTest::newRow("end record missing") << bytes.left(bytes.size() - 3) << corrupt;
    QByteArray flipped = bytes;
    // XOR with a value other than zero is sure to change the byte, whatever it was.
    flipped[bytes.size() / 2] = char(flipped[bytes.size() / 2] ^ 0x5a);
    QTest::newRow("a byte changed") << flipped << corrupt;
    QByteArray huge = bytes;
    // Byte 12 is the record's type and byte 13 the top byte of its length; 0x7f there makes at
    // least 2,130,706,432 bytes.
    huge[13] = char(0x7f);  // first record announces 2 GB
    QTest::newRow("record size absurd") << huge << corrupt;
    QByteArray newer = bytes;
    // Byte 9 is the low byte of the version, so the file claims the version after the current one.
    // It must get its own message, not the one for damage.
    newer[9] = char(ArchiveDevice::FormatVersion + 1);
    QTest::newRow("newer format") << newer << "formato mais novo";
    QTest::newRow("trailing bytes") << bytes + QByteArray("xx") << corrupt;
}

void tst_ReportDevices::badArchive()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath("ruim.raf");
    // The same file is overwritten for each row, so no row sees the content of the one before.
    writeFile(path, content);
    try {
        readArchive(path);
        QFAIL("a bad archive must not open");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        // The message must name the file as well as the reason.
        QVERIFY(e.message().contains("ruim.raf"));
    }
}

QTEST_MAIN(tst_ReportDevices)
#include "tst_ReportDevices.moc"
