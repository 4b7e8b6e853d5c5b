// Finding and navigating a long report: the text search over the page model (case and accents
// ignored), the outline the groups make, and both kept by archives and written into the PDF.
#include "ReportFixture.h"
#include "support/PdfOutline.h"

#include "platform/report/Archive.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/TextSearch.h"

#include <QtTest>

using namespace reporttest;

namespace {

// Orders (G) with markets (H) and their lines (N): every order on a new page, each order and each
// market in the outline. Page body 22.7 to 274.3 mm; headers 6 mm, lines 5 mm.
struct OrdersReport {
    // The caption lambdas below capture this, and the elements hold the raw pointer from ds.get(),
    // so the object has to stay where it was built for as long as its report runs. ds is declared
    // before report, so on destruction the report goes first, while the data its elements point at
    // still exists.
    explicit OrdersReport(const QList<QList<int>> &orders)
    {
        QList<QVariantList> rows;
        int n = 0;
        for (int g = 0; g < orders.size(); ++g)
            for (int h = 0; h < orders[g].size(); ++h)
                for (int i = 0; i < orders[g][h]; ++i) {
                    // n runs on over all orders and markets, so a number names one row of the
                    // whole report. With kOrders, 1 to 47 are G1/H1, 48 to 50 G1/H2, 51 and 52
                    // G2/H1, 53 to 57 G3/H1, 58 to 117 G3/H2, and 118 is G3/H3. The expected
                    // search counts rest on this.
                    ++n;
                    rows.append({QStringLiteral("G%1").arg(g + 1), QStringLiteral("H%1").arg(h + 1),
                                 n % 3 == 0 ? QStringLiteral("COXÃO MOLE %1").arg(n) : QStringLiteral("PATINHO %1").arg(n)});
                }
        ds = dataSet({"G", "H", "N"}, rows);
        report.setDataSet(ds.get());
        report.pageHeader()->setHeight(10);
        new Label(report.pageHeader(), "hdr", "Relatório de ordens");
        report.pageFooter()->setHeight(10);
        auto *page = new SystemVariable(report.pageFooter(), "pag", SystemVariable::Variable::PageNumber);
        page->setGeometry(150, 2, 30, 5);
        // The outer group is added first, so orders come out at outline level 0 and markets at
        // level 1. From G2 to G3 the value of H stays H1, yet the market group has to break there
        // too: the expected outlines list an H1 under both orders.
        Group *order = report.addGroup("G");
        order->setNewPage(true);
        order->setOutlineCaption([this] { return QStringLiteral("Ordem ") + ds->fieldByName("G").asString(); });
        order->header()->setHeight(6);
        text(order->header(), "G", 0);
        Group *market = report.addGroup("H");
        market->setOutlineCaption([this] { return ds->fieldByName("H").asString(); });
        market->header()->setHeight(6);
        text(market->header(), "H", 5);
        report.detail()->setHeight(5);
        text(report.detail(), "N", 10);
    }
    void text(Band *band, const QString &field, double left)
    {
        // Top 0 puts the text at the very top of its band, which lets the outline test compare an
        // entry's y with the top of the header's text.
        auto *t = new DBText(band, field);
        t->setDataField(ds.get(), field);
        t->setGeometry(left, 0, 80, 4.2);
    }
    std::unique_ptr<ResultDataSet> ds;
    Report report;
};

// The first order's first market fills its page up to 4.6 mm above the body's bottom: the header
// of its second market does not fit there and starts the next page.
const QList<QList<int>> kOrders = {{47, 3}, {2}, {5, 60, 1}};

// A match's start and length count characters of the item's own text, not of its folded form, so
// the slice is cut first and folded after. For "coxao" in "COXÃO MOLE 3" it cuts "COXÃO" and
// returns "coxao", ready to compare with the folded query.
QString foldedSlice(const Page &page, const TextMatch &m) { return foldForSearch(page.items.at(m.item).text.mid(m.start, m.length)); }

}  // namespace

// Qt Test runs a slot that has a _data partner once for each row of that table. The tests that
// write files share m_dir, which is removed with this object, so their file names have to differ;
// the PDF test puts its page range into the name for that reason.
class tst_ReportFind : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void foldingIgnoresCaseAndAccents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // origin gives, for each folded character, the index of the source character it came from.
        // It has the length of the folded text, even where that differs from the source.
        QTest::addColumn<QList<int>>("origin");
        QTest::newRow("tilde") << "COXÃO" << "coxao" << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("cedilla, acute, circumflex") << "Ação Fé Três" << "acao fe tres" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("capitals with marks") << "ÇÉÍÕÜ" << "ceiou" << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("ordinal") << "1º" << "1o" << QList<int>{0, 1};
        // One source character becomes two, so f and i both lead back to index 0 and m to index 1.
        QTest::newRow("ligature grows") << "ﬁm" << "fim" << QList<int>{0, 0, 1};
        QTest::newRow("line break") << "A\nB" << "a b" << QList<int>{0, 1, 2};
        QTest::newRow("digits and punctuation") << "2.752,736 kg" << "2.752,736 kg" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }
    void foldingIgnoresCaseAndAccents()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QFETCH(QList<int>, origin);
        QList<int> got;
        QCOMPARE(foldForSearch(text, &got), folded);
        QCOMPARE(got, origin);
    }

    void readingOrderIsTopToBottomThenLeftToRight()
    {
        Page page;
        auto add = [&](double x, double y, const QString &text, ItemKind kind = ItemKind::Text) {
            PageItem item;
            item.kind = kind;
            item.origin = QPointF(x, y);
            item.text = text;
            page.items.append(item);
        };
        add(50, 20.0, "c");
        add(100, 10.0, "b");
        add(10, 30.0, "", ItemKind::Rect);
        add(20, 10.2, "a");  // a baseline 0.2 mm lower is still the same line
        add(0, 40.0, "");    // empty texts are not read
        // The result holds indexes into page.items. a (3) comes before b (1) because it stands
        // further left on the same line, and c (0) follows from 10 mm below; the rectangle (2) and
        // the empty text (4) are left out.
        QCOMPARE(readingOrder(page), (QList<int>{3, 1, 0}));
    }

    // Every page is searched; the index's counts are the matches the page itself gives, each match
    // is the query's text, and what is not on a page is not found.
    void searchCoversEveryPage_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        // 118 lines; every third is COXÃO MOLE.
        QTest::newRow("accents and case ignored") << "coxao" << 39 << 5;
        QTest::newRow("typed with its accent") << "COXÃO mole" << 39 << 5;
        QTest::newRow("one line") << "patinho 118" << 1 << 1;
        QTest::newRow("page header on every page") << "relatorio de ORDENS" << 5 << 5;
        // H2 exists in the first and third orders. Group headers are not repeated where a group
        // runs on, so G3/H2, which continues on page 5, is found on page 4 alone: pages 2 and 4.
        QTest::newRow("market headers") << "h2" << 2 << 2;
        // Page 1 has 6, 16, 26, 36 and 46. Page 4 has 56, the eleven sixes of 60 to 69, and 76, 86
        // and 96; page 5 has 106 and 116. That makes 5 + 15 + 2 = 22.
        QTest::newRow("digits inside numbers, 66 twice") << "6" << 22 << 3;
        QTest::newRow("not on any page") << "picanha" << 0 << 0;
        QTest::newRow("across two lines of text") << "1 patinho" << 0 << 0;
    }
    void searchCoversEveryPage()
    {
        QFETCH(QString, query);
        QFETCH(int, total);
        QFETCH(int, pages);
        OrdersReport r(kOrders);
        auto doc = generate(r.report);
        QCOMPARE(doc->pageCount(), 5);
        const QString folded = foldForSearch(query);
        // The index is asked once for the whole document, while matchesOnPage works on a single
        // page. Comparing the two page by page shows an index that no longer agrees with the page
        // model.
        const QList<TextIndex::PageHits> hits = doc->textIndex().find(folded);
        int sum = 0;
        QList<int> pagesWithHits;
        for (int p = 0; p < doc->pageCount(); ++p) {
            const Page page = doc->page(p);
            const QList<TextMatch> matches = matchesOnPage(page, folded);
            for (const TextMatch &m : matches) QCOMPARE(foldedSlice(page, m), folded);
            if (!matches.isEmpty()) pagesWithHits.append(p);
            sum += matches.size();
            // A page absent from the index's answer counts as 0 matches.
            const auto hit = std::find_if(hits.cbegin(), hits.cend(), [p](const auto &h) { return h.page == p; });
            QCOMPARE(hit == hits.cend() ? 0 : hit->count, int(matches.size()));
        }
        QCOMPARE(sum, total);
        QCOMPARE(pagesWithHits.size(), pages);
        // From a page on: only the later pages.
        for (const auto &h : doc->textIndex().find(folded, 3)) QVERIFY(h.page >= 3);
    }

    void matchIsHighlightedOverItsOwnCharacters()
    {
        OrdersReport r(QList<QList<int>>{{3}});
        auto doc = generate(r.report);
        const Page page = doc->page(0);
        const QList<TextMatch> matches = matchesOnPage(page, foldForSearch("mole"));
        QCOMPARE(matches.size(), 1);
        const PageItem &item = page.items.at(matches[0].item);
        QCOMPARE(item.text, QStringLiteral("COXÃO MOLE 3"));
        QCOMPARE(matches[0].start, 6);
        QCOMPARE(matches[0].length, 4);
        TextMetrics metrics;
        const FontSpec &font = doc->fonts.at(item.font);
        const QRectF rect = matchRect(page, *doc, matches[0], metrics);
        QVERIFY(qAbs(rect.left() - (item.origin.x() + metrics.width(font, "COXÃO "))) < 1e-6);
        // The width is the difference between two prefixes, both measured from the start of the
        // text, and not the width of MOLE measured alone. The highlight's left and right edges
        // thus come from the same measure of the line.
        QVERIFY(qAbs(rect.width() - (metrics.width(font, "COXÃO MOLE") - metrics.width(font, "COXÃO "))) < 1e-6);
        QCOMPARE(rect.top(), item.rect.top());
        QCOMPARE(rect.height(), item.rect.height());
    }

    // Each group of the outline points at the page and the place where its header printed.
    void outlineFollowsTheGroupHeaders()
    {
        OrdersReport r(kOrders);
        auto doc = generate(r.report);
        const QList<OutlineEntry> &outline = doc->outline;
        QStringList titles;
        for (const OutlineEntry &e : outline) titles << QStringLiteral("%1:%2:p%3").arg(e.level).arg(e.title).arg(e.page + 1);
        // On page 4 the third order uses 6 + 6 + 5 * 5 = 37 mm, and the header of its second
        // market 6 more. The 208.6 mm left take 41 of that market's 60 lines; the other 19 go to
        // page 5, and H3 follows them there.
        QCOMPARE(titles, (QStringList{"0:Ordem G1:p1", "1:H1:p1", "1:H2:p2", "0:Ordem G2:p3", "1:H1:p3",
                                      "0:Ordem G3:p4", "1:H1:p4", "1:H2:p4", "1:H3:p5"}));
        // Where each header text landed: the header of the entry's group, on its page, at its top.
        int order = 0, market = 0;
        for (const OutlineEntry &e : outline) {
            // The counters rebuild the header's text from the entry's level: an order sets market
            // back to 0, so the next market is H1 again. H1 prints on pages 1, 3 and 4, hence the
            // search for the one on the entry's own page. Found counts pages from 1, the outline
            // from 0.
            const QString header = e.level == 0 ? QStringLiteral("G%1").arg(++order) : QStringLiteral("H%1").arg(++market);
            if (e.level == 0) market = 0;
            const QList<Found> found = findText(*doc, header);
            const auto at = std::find_if(found.cbegin(), found.cend(), [&](const Found &f) { return f.page == e.page + 1; });
            QVERIFY2(at != found.cend(), qPrintable(header));
            QCOMPARE(at->item.rect.top(), e.y);
        }
        QCOMPARE(outlineLabel(outline.at(2)), QStringLiteral("H2 — pág. 2"));
    }

    void archiveKeepsOutlineAndProperties()
    {
        OrdersReport r(kOrders);
        const QDateTime created(QDate(2024, 3, 5), QTime(14, 30), Qt::OffsetFromUTC, -3 * 3600);
        r.report.setDocumentProperties({"Ordens", "INSPETOR", "Linha: 1; Data: 05/03/2024", created});
        auto doc = generate(r.report);
        const QString path = m_dir.filePath("ordens.raf");
        ArchiveDevice archive(path);
        writeDocument(*doc, archive);
        const Document back = readArchive(path);
        QCOMPARE(back.outline, doc->outline);
        QCOMPARE(back.info.title, QStringLiteral("Ordens"));
        QCOMPARE(back.info.author, QStringLiteral("INSPETOR"));
        QCOMPARE(back.info.subject, QStringLiteral("Linha: 1; Data: 05/03/2024"));
        QCOMPARE(back.info.created, created);
        // And the search, from the pages read back.
        QCOMPARE(back.textIndex().find(foldForSearch("coxao")).size(), doc->textIndex().find(foldForSearch("coxao")).size());

        // Pages 2 to 4 only: entries of the pages left out go, the others count from the first page
        // kept, and a market whose order was left out stands at the outermost level.
        const QString part = m_dir.filePath("parte.raf");
        ArchiveDevice partial(part);
        writeDocument(*doc, partial, PageRange{2, 4});
        QStringList titles;
        for (const OutlineEntry &e : readArchive(part).outline) titles << QStringLiteral("%1:%2:p%3").arg(e.level).arg(e.title).arg(e.page + 1);
        // H2 was at level 1 on page 2 and becomes level 0 on page 1. G1 on page 1 and H3 on page 5
        // are outside the range; the markets of G2 and G3 keep level 1 because their orders are
        // kept.
        QCOMPARE(titles, (QStringList{"0:H2:p1", "0:Ordem G2:p2", "1:H1:p2", "0:Ordem G3:p3", "1:H1:p3", "1:H2:p3"}));
    }

    void archiveOfAnEarlierFormatOpensWithoutOutline()
    {
        // The first format, as written before outlines: a page and its end, no outline or properties.
        auto record = [](quint8 type, const QByteArray &fields) {
            // The type and the size stand outside the compression. The size is that of the
            // compressed bytes, including the length that qCompress puts in front of them.
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            const QByteArray payload = qCompress(fields);
            out << type << quint32(payload.size());
            return bytes + payload;
        };
        auto fields = [](auto... values) {
            // The fold expression writes the values in argument order, and the C++ type of each
            // decides its bytes: a plain 1 in place of quint16(1) would take four bytes and shift
            // all that follows. Version and precision are set so that the layout does not follow
            // the defaults of the Qt in use.
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out.setFloatingPointPrecision(QDataStream::DoublePrecision);
            (out << ... << values);
            return bytes;
        };
        // The bytes are put together by hand because ArchiveDevice writes outlines and so could
        // not produce this form.
        QByteArray file("R20RAF\r\n", 8);
        file += fields(quint16(1), quint16(0));
        file += record(1, fields(QStringLiteral("Antigo"), 210.0, 297.0));
        Page page;
        file += record(4, pageFields(page));
        file += record(0, fields(quint32(1), true));
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        const Document doc = readArchive(buffer, "antigo.raf");
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.outline.isEmpty());
        QVERIFY(doc.info.author.isEmpty());

        // An outline record in a file of the first format is not one that format has.
        QByteArray forged("R20RAF\r\n", 8);
        // Apart from the title and the added record of type 5, this repeats the file accepted
        // above, so the exception can be put down to that record.
        forged += fields(quint16(1), quint16(0));
        forged += record(1, fields(QStringLiteral("Forjado"), 210.0, 297.0));
        forged += record(4, pageFields(page));
        forged += record(5, fields(quint16(0), QStringLiteral("O.P. 1"), quint32(0), 20.0));
        forged += record(0, fields(quint32(1), true));
        QBuffer bad(&forged);
        bad.open(QIODevice::ReadOnly);
        QVERIFY_THROWS_EXCEPTION(ReportError, readArchive(bad, "forjado.raf"));
    }

    void pdfCarriesTheOutline_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("expected");  // level:label:PDF page
        // A last page of 0 leaves the range open up to the end of the report.
        QTest::newRow("whole report") << 1 << 0
                                      << QStringList{"0:Ordem G1 — pág. 1:1", "1:H1 — pág. 1:1", "1:H2 — pág. 2:2",
                                                     "0:Ordem G2 — pág. 3:3", "1:H1 — pág. 3:3", "0:Ordem G3 — pág. 4:4",
                                                     "1:H1 — pág. 4:4", "1:H2 — pág. 4:4", "1:H3 — pág. 5:5"};
        // The labels keep the report's page numbers; the bookmarks open the PDF's own pages.
        QTest::newRow("pages 2 to 4") << 2 << 4
                                      << QStringList{"0:H2 — pág. 2:1", "0:Ordem G2 — pág. 3:2", "1:H1 — pág. 3:2",
                                                     "0:Ordem G3 — pág. 4:3", "1:H1 — pág. 4:3", "1:H2 — pág. 4:3"};
    }
    void pdfCarriesTheOutline()
    {
        if (!testsupport::haveQpdf()) QSKIP("qpdf is needed to read the PDF's outline back");
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, expected);
        OrdersReport r(kOrders);
        r.report.setDocumentProperties({"Ordens", "INSPETOR", "Linha: 1", {}});
        auto doc = generate(r.report);
        const QString path = m_dir.filePath(QStringLiteral("ordens-%1-%2.pdf").arg(first).arg(last));
        PdfDevice pdf(path);
        writeDocument(*doc, pdf, PageRange{first, last});
        QCOMPARE(testsupport::qpdfCheck(path), QString());
        QString error;
        QStringList got;
        const QList<testsupport::PdfOutlineEntry> outline = testsupport::readPdfOutline(path, &error);
        for (qsizetype i = 0; i < outline.size(); ++i) {
            const auto &e = outline[i];
            got << QStringLiteral("%1:%2:%3").arg(e.level).arg(e.title).arg(e.page);
            // The outline comes back as a flat list, so an entry has others under it when the next
            // one is deeper. Entries with nothing under them may report either state.
            const bool hasEntriesUnder = i + 1 < outline.size() && outline[i + 1].level > e.level;
            QVERIFY2(!(hasEntriesUnder && e.open), "an order with markets starts closed");
        }
        // The reader's error is compared before the list, so a PDF that could not be read fails
        // with its message instead of a bare difference between lists.
        QCOMPARE(error, QString());
        QCOMPARE(got, expected);
    }

    // An archive converted to PDF tells the report's properties and its date, not the conversion's.
    void convertedArchiveTellsThePropertiesOfTheRun()
    {
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty()) QSKIP("poppler-utils is needed");
        OrdersReport r(QList<QList<int>>{{2}});
        const QDateTime created(QDate(2024, 3, 5), QTime(14, 30), Qt::OffsetFromUTC, -3 * 3600);
        r.report.setDocumentProperties({"Ordens", "INSPETOR", "Linha: 1", created});
        auto doc = generate(r.report);
        const QString raf = m_dir.filePath("convertida.raf");
        ArchiveDevice archive(raf);
        writeDocument(*doc, archive);
        const QString path = m_dir.filePath("convertida.pdf");
        PdfDevice pdf(path);
        // The PDF is written from the document read back, so the properties and the date can reach
        // it through the archive alone.
        writeDocument(readArchive(raf), pdf);
        QProcess info;
        info.start("pdfinfo", {"-isodates", path});
        QVERIFY(info.waitForFinished(60000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression("Author:\\s+INSPETOR\\n")), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("Subject:\\s+Linha: 1\\n")), qPrintable(text));
        // With -isodates the printed form does not depend on the locale. The offset of the run,
        // -03, has to survive as well; the pattern ends there, so it does not matter whether
        // minutes follow the offset.
        QVERIFY2(text.contains(QRegularExpression("CreationDate:\\s+2024-03-05T14:30:00-03")), qPrintable(text));
    }
};

QTEST_MAIN(tst_ReportFind)
#include "tst_ReportFind.moc"
