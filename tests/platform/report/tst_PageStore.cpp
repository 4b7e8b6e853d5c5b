// The page store of a document: whatever the window, every page reads back exactly as it was added,
// in any order, while only the window stays in memory and the rest goes to the temporary file.
#include "platform/report/PageModel.h"
#include "platform/report/PageStore.h"

#include <QtTest>

using namespace platform::report;

namespace {

// Page `n` of a made-up report: texts (accents, an empty one, a page number), a line, a shaded box
// and a picture, each with positions of its own.
Page samplePage(int n)
{
    Page page;
    for (int i = 0; i < 40; ++i) {
        PageItem text;
        text.kind = ItemKind::Text;
        text.flags = i % 7 == 0 ? PageItem::Clip : 0;
        text.font = quint16(i % 3);
        text.color = qRgba(i, n % 256, 7, 255);
        text.rect = QRectF(12.7 + i * 0.37, 30 + n * 0.013 + i * 4.2, 80 - i, 4.2);
        text.origin = QPointF(text.rect.left() + 0.5, text.rect.top() + 3.1);
        text.text = i == 5 ? QString() : QStringLiteral("Página %1, linha %2: COXÃO MOLE — 1.234,567").arg(n).arg(i);
        page.items.append(text);
    }
    PageItem number;
    number.kind = ItemKind::Text;
    number.flags = PageItem::PageNumber | PageItem::AlignRight;
    number.text = QString::number(n + 1);
    number.rect = QRectF(150, 280, 34.6, 4);
    page.items.append(number);
    PageItem line;
    line.kind = ItemKind::Line;
    line.penWidth = 0.265f;
    line.rect = QRectF(QPointF(12.7, 40.1), QPointF(197.3, 40.1));
    page.items.append(line);
    PageItem box;
    box.kind = ItemKind::Rect;
    box.color = qRgb(239, 239, 239);
    box.rect = QRectF(12.7, 50, 184.6, 4.8);
    page.items.append(box);
    PageItem picture;
    picture.kind = ItemKind::Image;
    picture.image = 0;
    picture.rect = QRectF(14.8, 14.8, 47.9, 16.1);
    page.items.append(picture);
    return page;
}

bool samePage(const Page &a, const Page &b)
{
    if (a.items.size() != b.items.size()) return false;
    for (int i = 0; i < a.items.size(); ++i) {
        const PageItem &x = a.items[i], &y = b.items[i];
        if (x.kind != y.kind || x.flags != y.flags || x.font != y.font || x.image != y.image || x.color != y.color
            || x.penWidth != y.penWidth || x.rect != y.rect || x.origin != y.origin || x.text != y.text)
            return false;
    }
    return true;
}

Document sampleDocument()
{
    Document document;
    document.fontIndex(FontSpec{});
    document.fontIndex(FontSpec{QStringLiteral("Arial"), 7, true, true});
    document.fontIndex(FontSpec{QStringLiteral("Arial"), 14, true, false});
    QImage logo(30, 10, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    document.imageIndex(logo);
    return document;
}

}  // namespace

class tst_PageStore : public QObject {
    Q_OBJECT
private slots:
    void pagesComeBackAsAdded_data();
    void pagesComeBackAsAdded();
    void documentKeepsTheDefaultWindow();
};

void tst_PageStore::pagesComeBackAsAdded_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("order");
    QTest::newRow("short report: all in memory") << 32 << 5 << "forward";
    QTest::newRow("window of one, forward") << 1 << 30 << "forward";
    QTest::newRow("window of one, backward") << 1 << 30 << "backward";
    QTest::newRow("window of four, jumping") << 4 << 60 << "jumping";
    QTest::newRow("default window, paging back and forth") << PageStore::DefaultWindow << 120 << "back and forth";
}

void tst_PageStore::pagesComeBackAsAdded()
{
    QFETCH(int, window);
    QFETCH(int, pages);
    QFETCH(QString, order);
    const Document document = sampleDocument();
    PageStore store(window);
    for (int n = 0; n < pages; ++n) {
        store.append(samplePage(n));
        QVERIFY(store.residentCount() <= window);
        // The page just added is at hand for the devices that paint it now.
        QVERIFY(samePage(store.page(n, document), samplePage(n)));
    }
    QCOMPARE(store.count(), pages);
    QCOMPARE(store.fileSize() > 0, pages > window);  // a short report never touches the disk

    QList<int> reads;
    for (int n = 0; n < pages; ++n) reads << n;
    if (order == "backward") std::reverse(reads.begin(), reads.end());
    if (order == "jumping")
        for (int &n : reads) n = (n * 37) % pages;
    if (order == "back and forth") {
        const QList<int> forward = reads;
        for (int n : forward) reads << pages - 1 - n << n << (n + pages / 2) % pages;
    }
    qint64 written = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int n : reads) {
            const Page page = store.page(n, document);
            QVERIFY2(samePage(page, samplePage(n)), qPrintable(QStringLiteral("page %1").arg(n + 1)));
            QVERIFY(store.residentCount() <= window);
        }
        if (pass == 0) written = store.fileSize();
    }
    QCOMPARE(store.fileSize(), written);  // each page is written once, never again once read back
}

void tst_PageStore::documentKeepsTheDefaultWindow()
{
    Document document = sampleDocument();
    const int pages = PageStore::DefaultWindow * 3;
    for (int n = 0; n < pages; ++n) document.addPage(samplePage(n));
    QCOMPARE(document.pageCount(), pages);
    QCOMPARE(document.pageStore().residentCount(), PageStore::DefaultWindow);
    QVERIFY(samePage(document.page(0), samplePage(0)));
    QVERIFY(samePage(document.page(pages - 1), samplePage(pages - 1)));
    // Moved, as readArchive() hands its document over: the pages go with it.
    const Document moved = std::move(document);
    QCOMPARE(moved.pageCount(), pages);
    QVERIFY(samePage(moved.page(1), samplePage(1)));
}

QTEST_MAIN(tst_PageStore)
#include "tst_PageStore.moc"
