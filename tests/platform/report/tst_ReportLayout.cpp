// Engine rules checked on the generated pages: which band lands on which page, groups, page numbers,
// overflow, regions, sub-reports, running sums, visibility, handlers, and bad input.
#include "ReportFixture.h"

#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"

#include <QtTest>
#include <optional>

using namespace reporttest;

namespace {

// A4, 12.7 mm margins, page header and footer 10 mm each: the body runs from 22.7 to 274.3 mm.
constexpr double BodyTop = 22.7;
// The top is 12.7 + 10 and the bottom 297 - 12.7 - 10, which leaves 251.6 mm. Both values hold for
// reports that call addPageBands; a test that leaves out the page header or footer has a taller
// body.
constexpr double BodyBottom = 274.3;

// The two texts serve as probes: the header's shows that the page bands were printed on a page,
// and the number tells which page it is.
void addPageBands(Report &report)
{
    report.pageHeader()->setHeight(10);
    auto *title = new Label(report.pageHeader(), "hdr", "CABEÇALHO");
    title->setGeometry(0, 1, 100, 5);
    report.pageFooter()->setHeight(10);
    auto *page = new SystemVariable(report.pageFooter(), "pag", SystemVariable::Variable::PageNumber);
    page->setGeometry(150, 2, 30, 5);
    page->setAlignment(Qt::AlignRight);
}

// The element is returned for callers that set more on it, as detailOverflowsWithReprint does. It
// is bound to a plain pointer, so the tests declare the data set before the report, and the data
// is destroyed last.
DBText *addText(Band *band, ResultDataSet *ds, const QString &field, double left, double top, double width = 30)
{
    auto *text = new DBText(band, field);
    text->setDataField(ds, field);
    text->setGeometry(left, top, width, 4.2);
    return text;
}

// The prefix keeps a row's text apart from the page number in the footer, which is a bare number.
QList<QVariantList> numberedRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i) rows.append({QStringLiteral("R%1").arg(i)});
    return rows;
}

// Rows of field G (group), N (row text) and V (value), from group sizes.
QList<QVariantList> groupedRows(const QList<int> &sizes, double value = 1)
{
    QList<QVariantList> rows;
    int n = 0;
    // n is not set back between groups: sizes {45, 10} give N1 to N45 in G1 and N46 to N55 in G2.
    // The N texts are therefore unique, and the last one carries the total row count.
    for (int g = 0; g < sizes.size(); ++g)
        for (int i = 0; i < sizes[g]; ++i) rows.append({QStringLiteral("G%1").arg(g + 1), QStringLiteral("N%1").arg(++n), value});
    return rows;
}

}  // namespace

// The tests build a report, run it through generate and look up texts on the finished pages.
// Positions are in millimetres from the page's top left corner, margins included. Found counts
// pages from 1, while doc->page() takes an index from 0.
class tst_ReportLayout : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the other tests. Expected texts such as "1.234,500" and
    // "09/03/2024" depend on this locale, so without it they would change with the machine's
    // settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void bandsLandOnPages_data();
    void bandsLandOnPages();
    void pageNumberWiderThanItsBox();
    void groupStartsNewPage_data();
    void groupStartsNewPage();
    void keepTogetherMovesTheGroup_data();
    void keepTogetherMovesTheGroup();
    void totalsResetPerGroupAcrossPages();
    void detailOverflowsWithReprint();
    void regionShiftsByGrowth_data();
    void regionShiftsByGrowth();
    void hiddenElementsKeepTheirSpace_data();
    void hiddenElementsKeepTheirSpace();
    void subReportPrintsInline();
    void handlersRunInOrder();
    void fontChangedPerRow();
    void dateVariableUsesShortDateFormat();
    void pageRangeStopsTheRun();
    void cancelStopsCleanly();

    void unreadableImageLeavesElementEmpty();
    void longMemoRunsOverPages();
    void groupOfTenThousandRows();
    void wrongTypeForDisplayFormat_data();
    void wrongTypeForDisplayFormat();
    void missingFieldStopsWithMessage();
};

void tst_ReportLayout::bandsLandOnPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("summaryPage");
    // 50 detail bands of 5 mm fill the 251.6 mm body; the 8 mm summary needs 8 mm more.
    QTest::newRow("no rows") << 0 << 1 << 1;
    // 48 rows take 240 mm and the summary brings that to 248, within the 251.6 mm. With 49 rows it
    // would be 253, so the summary goes to page 2 alone. The row above shows that a report without
    // data still makes one page for its summary.
    QTest::newRow("summary fits") << 48 << 1 << 1;
    QTest::newRow("summary moves") << 49 << 2 << 2;
    QTest::newRow("body full") << 50 << 2 << 2;
    QTest::newRow("one over") << 51 << 2 << 2;
    QTest::newRow("three pages") << 120 << 3 << 3;
}

void tst_ReportLayout::bandsLandOnPages()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(int, summaryPage);
    auto ds = dataSet({"N"}, numberedRows(rows));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);
    report.summary()->setHeight(8);
    new Label(report.summary(), "fim", "FIM");

    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), pages);
    QVERIFY(doc->complete);
    for (int i = 1; i <= rows; ++i) {
        const Found f = findOne(*doc, QStringLiteral("R%1").arg(i));
        // Row 50 is the last on page 1, with its top at 22.7 + 49 * 5 = 267.7. For row 51 the
        // division gives page 2 and the remainder 0, so it starts at the top of the body again.
        QCOMPARE(f.page, (i - 1) / 50 + 1);
        QCOMPARE(f.item.rect.top(), BodyTop + ((i - 1) % 50) * 5);
    }
    QCOMPARE(findOne(*doc, "FIM").page, summaryPage);
    for (int p = 1; p <= pages; ++p) {
        QCOMPARE(findText(*doc, "CABEÇALHO").at(p - 1).page, p);
        QCOMPARE(findText(*doc, QString::number(p)).first().page, p);  // page number in the footer
    }
}

// A right-aligned page number ends at its box's right edge while it fits; a longer one starts at the
// box's left edge and runs on to the right, so that it never runs into the caption before the box.
// A right-aligned page number ends at its box's right edge whatever its digits; the caption before
// it on its line stays where it stands while there is room and moves left, with a gap, when the
// number needs the room.
void tst_ReportLayout::pageNumberWiderThanItsBox()
{
    // With no page header the body starts at 12.7 and is 261.6 mm high, enough for 52 rows of 5
    // mm. The 573rd row is the one that opens page 12, which gives both one-digit and two-digit
    // page numbers.
    auto ds = dataSet({"N"}, numberedRows(52 * 11 + 1));  // 12 pages of 52 rows
    Report report;
    report.setDataSet(ds.get());
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);
    report.pageFooter()->setHeight(10);
    auto *caption = new Label(report.pageFooter(), "cap", "Pag.:");
    caption->setGeometry(141.5, 2, 12, 5);  // room before one digit, not before two
    auto *number = new SystemVariable(report.pageFooter(), "pag", SystemVariable::Variable::PageNumber);
    number->setGeometry(150, 2, 2.5, 5);  // room for one digit
    number->setAlignment(Qt::AlignRight);
    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), 12);
    TextMetrics metrics;
    const FontSpec font = doc->fonts.at(findOne(*doc, "1").item.font);
    // The number's box ends 165.2 mm from the left edge of the page. gap, half the width of a
    // space, is the distance that has to stay free between the caption and the number.
    const double right = 12.7 + 150 + 2.5, gap = metrics.width(font, " ") / 2;
    const double captionWidth = metrics.width(font, "Pag.:");
    for (int page : {1, 9, 10, 12}) {
        const Found f = findOne(*doc, QString::number(page));
        QCOMPARE(f.page, page);
        const double numberLeft = f.item.origin.x();
        QVERIFY2(qAbs(numberLeft + metrics.width(font, f.item.text) - right) < 0.01, qPrintable(QString::number(numberLeft)));
        // The caption has the same text on all pages, so it is looked up on the page under test
        // and copied out of the loop for the checks below.
        std::optional<PageItem> label;
        for (const PageItem &item : doc->page(page - 1).items)
            if (item.text == QLatin1String("Pag.:")) label = item;
        QVERIFY(label);
        // designed is the caption's own place, 154.2 mm; fitted is where its right end would stand
        // one gap before the number. Taking the smaller of the two means that the caption moves
        // left or stays, and is not pulled to the right when there is room to spare.
        const double designed = 12.7 + 141.5, fitted = numberLeft - gap - captionWidth;
        QVERIFY2(qAbs(label->origin.x() - std::min(designed, fitted)) < 0.01, qPrintable(QString::number(label->origin.x())));
        QVERIFY(label->origin.x() + captionWidth + gap <= numberLeft + 0.01);
        QCOMPARE(label->rect.left(), label->origin.x());  // its box goes with it
        // Pages 1 and 9 have to leave the caption where it was designed, and pages 10 and 12 have
        // to move it. This fixes which case applies, which the formula above would accept either
        // way.
        QCOMPARE(qAbs(label->origin.x() - designed) < 0.01, page < 10);
    }
}

void tst_ReportLayout::groupStartsNewPage_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("startPages");
    QTest::addColumn<int>("pages");
    // Group header 6 mm, detail 5 mm, footer 4 mm.
    QTest::newRow("one row each") << QList<int>{1, 1} << QList<int>{1, 2} << 2;
    // The second group has 245.6 mm under its header, so 49 of its 60 rows fit on page 2. The
    // other 11 and the footer go to page 3, and the third group starts on page 4.
    QTest::newRow("middle group runs over") << QList<int>{3, 60, 2} << QList<int>{1, 2, 4} << 4;
    // Header and 49 rows take 6 + 245 = 251 mm of the 251.6. Row 50 and the footer therefore land
    // on page 2, while the header stays on page 1.
    QTest::newRow("footer runs over") << QList<int>{50} << QList<int>{1} << 2;
}

void tst_ReportLayout::groupStartsNewPage()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, startPages);
    QFETCH(int, pages);
    auto ds = dataSet({"G", "N", "V"}, groupedRows(sizes));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    Group *group = report.addGroup("G");
    // The first group uses the page that is already open instead of leaving an empty one before
    // it, so startPages begins with 1 in all three cases.
    group->setNewPage(true);
    group->header()->setHeight(6);
    addText(group->header(), ds.get(), "G", 0, 0);
    group->footer()->setHeight(4);
    new Label(group->footer(), "total", "TOTAL");
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 10, 0);

    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), pages);
    for (int g = 0; g < sizes.size(); ++g) {
        // The header prints once, at the top of its page, and is not repeated where the group runs on.
        const QList<Found> headers = findText(*doc, QStringLiteral("G%1").arg(g + 1));
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first().page, startPages[g]);
        QCOMPARE(headers.first().item.rect.top(), BodyTop);
    }
    // Page numbers run over the whole report.
    for (int p = 1; p <= pages; ++p) QVERIFY(textsOnPage(*doc, p).contains(QString::number(p)));
    // One footer for each group, also where the group ended on a later page than it started.
    QCOMPARE(findText(*doc, "TOTAL").size(), sizes.size());
}

void tst_ReportLayout::keepTogetherMovesTheGroup_data()
{
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<int>("secondHeaderPage");
    QTest::addColumn<int>("pages");
    // Group 1 takes 6 + 45 * 5 + 4 = 235 mm; group 2 (60 mm) does not fit in the 16.6 mm left.
    QTest::newRow("split") << false << 1 << 2;
    // When split, the header and two rows of group 2 still go on page 1, taking 16 of the 16.6 mm.
    // Both cases end with two pages and N55 on the second, so the page of the G2 header is what
    // tells them apart.
    QTest::newRow("kept together") << true << 2 << 2;
}

void tst_ReportLayout::keepTogetherMovesTheGroup()
{
    QFETCH(bool, keepTogether);
    QFETCH(int, secondHeaderPage);
    QFETCH(int, pages);
    auto ds = dataSet({"G", "N", "V"}, groupedRows({45, 10}));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    Group *group = report.addGroup("G");
    group->setKeepTogether(keepTogether);
    group->header()->setHeight(6);
    addText(group->header(), ds.get(), "G", 0, 0);
    group->footer()->setHeight(4);
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 10, 0);

    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), pages);
    QCOMPARE(findOne(*doc, "G2").page, secondHeaderPage);
    QCOMPARE(findOne(*doc, "N55").page, 2);
}

void tst_ReportLayout::totalsResetPerGroupAcrossPages()
{
    // The values are exact in binary, so the sums can be compared as printed text. A gives 6, B 60
    // * 1.5 = 90, C -1000.25 - 2000 = -3000.25, and the whole report -2904.25.
    QList<QVariantList> rows;
    for (int i = 1; i <= 3; ++i) rows.append({"A", QStringLiteral("a%1").arg(i), double(i)});
    for (int i = 1; i <= 60; ++i) rows.append({"B", QStringLiteral("b%1").arg(i), 1.5});  // runs over a page
    rows.append({"C", "c1", -1000.25});
    rows.append({"C", "c2", QVariant()});  // null adds nothing
    rows.append({"C", "c3", -2000.0});
    auto ds = dataSet({"G", "N", "V"}, rows);
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    Group *group = report.addGroup("G");
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);
    group->footer()->setHeight(5);
    auto *groupSum = new DBCalc(group->footer(), "groupSum");
    groupSum->setDataField(ds.get(), "V");
    // This sum starts again with each value of G. grandSum below has no reset group and therefore
    // adds up all rows until the summary.
    groupSum->setResetGroup(group);
    // The part before the semicolon formats positive numbers, the part after it negative ones.
    // Comma and point in the pattern stand for the thousands and decimal signs, which come out as
    // the locale has them: -2904.25 prints as -2.904,250.
    groupSum->setDisplayFormat("#,0.000;-#,0.000");
    groupSum->setGeometry(100, 0, 40, 4.2);
    report.summary()->setHeight(5);
    auto *grandSum = new DBCalc(report.summary(), "grandSum");
    grandSum->setDataField(ds.get(), "V");
    grandSum->setDisplayFormat("#,0.000;-#,0.000");
    grandSum->setGeometry(100, 0, 40, 4.2);

    auto doc = generate(report);
    QCOMPARE(findOne(*doc, "6,000").page, 1);
    // Group A takes 3 * 5 + 5 = 20 mm, which leaves room for 46 rows of B on page 1. The other 14
    // and the footer are on page 2, so the sum has to carry over the page break.
    const Found b = findOne(*doc, "90,000");
    QCOMPARE(b.page, 2);  // the group started on page 1 and ended on page 2
    QCOMPARE(findOne(*doc, "b1").page, 1);
    QCOMPARE(findOne(*doc, "-3.000,250").page, 2);
    QCOMPARE(findOne(*doc, "-2.904,250").page, 2);
    // Running the report again gives the same totals (sums start again with each run).
    auto again = generate(report);
    // Sums kept from the first run would print 180,000 here instead.
    QCOMPARE(findText(*again, "90,000").size(), 1);
    QCOMPARE(findText(*again, "-2.904,250").size(), 1);
}

void tst_ReportLayout::detailOverflowsWithReprint()
{
    QStringList words;
    // Padding to four digits makes all words the same length and different from one another, so a
    // lost, doubled or misplaced word shows in the final comparison.
    for (int i = 1; i <= 2500; ++i) words.append(QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')));
    auto ds = dataSet({"CODE", "TEXT"}, {{"K1", "curto"}, {"K2", words.join(' ')}, {"K3", "fim"}});
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    report.detail()->setHeight(5);
    report.detail()->setMayGrow(true);
    DBText *code = addText(report.detail(), ds.get(), "CODE", 0, 0, 20);
    // The code itself fits on one line and has nothing left to print when the memo breaks. This
    // setting repeats it beside the memo's continuation, so that a reader can tell which row the
    // text belongs to.
    code->setReprintOnOverflow(true);
    auto *memo = new DBMemo(report.detail(), "memo");
    memo->setDataField(ds.get(), "TEXT");
    memo->setGeometry(30, 0, 60, 4.2);

    auto doc = generate(report);
    QVERIFY(doc->pageCount() >= 3);
    // K2 starts on page 1 under K1; it is printed again at the top of every page it runs onto.
    const QList<Found> k2 = findText(*doc, "K2");
    QCOMPARE(k2.first().page, 1);
    QCOMPARE(k2.first().item.rect.top(), BodyTop + 5);
    // K2 starts on page 1 and prints once on each page it reaches, so the number of its copies is
    // also the number of its last page. The short row K3 still fits below it there, which is why
    // its page can stand for that number.
    QCOMPARE(k2.size(), findOne(*doc, "fim").page);
    for (int i = 1; i < k2.size(); ++i) {
        QCOMPARE(k2[i].page, i + 1);
        QCOMPARE(k2[i].item.rect.top(), BodyTop);
    }
    // Every word of the memo, once, in order; continuation lines start at the top of the body.
    QStringList printed;
    double lowest = 0;
    for (int p = 1; p <= doc->pageCount(); ++p) {
        bool first = true;
        for (const PageItem &item : doc->page(p - 1).items) {
            // Memo lines are told from the other texts by their left edge, 42.7 mm. The code and
            // the page header stand at 12.7, the page number further right.
            if (item.kind != ItemKind::Text || item.rect.left() != 12.7 + 30) continue;
            // The memos of K1 and K3 share the column but are not part of the long text.
            if (item.text == "curto" || item.text == "fim") continue;
            if (first && p > 1) QCOMPARE(item.rect.top(), BodyTop);
            first = false;
            // The text breaks between words, so joining the words of the lines has to give back
            // the original list. split keeps empty parts, so a space left at either end of a line
            // would also make the comparison fail.
            printed += item.text.split(' ');
            QVERIFY(item.rect.bottom() <= BodyBottom + 1e-6);
            lowest = std::max(lowest, item.rect.bottom());
        }
    }
    QCOMPARE(printed, words);
    QVERIFY(lowest > BodyBottom - 5);  // pages are filled, not left half-empty
}

void tst_ReportLayout::regionShiftsByGrowth_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("no growth") << 1;
    QTest::newRow("four lines") << 4;
    QTest::newRow("ten lines") << 10;
}

void tst_ReportLayout::regionShiftsByGrowth()
{
    QFETCH(int, lines);
    QStringList text;
    for (int i = 0; i < lines; ++i) text.append(QStringLiteral("linha%1").arg(i));
    auto ds = dataSet({"TEXT"}, {{text.join('\n')}});
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    Band *band = report.detail();
    band->setHeight(12);
    band->setMayGrow(true);
    // Growth is handed on in steps: the memo needs more lines, top stretches with it, below is
    // tied to top and moves down by the same amount, and the band grows as a whole, which moves
    // the summary. The label c stands in the band with no tie to top and so keeps its place.
    auto *top = new Region(band, "top");
    top->setGeometry(0, 0, 100, 5);
    top->setStretch(true);
    auto *memo = new DBMemo(top, "memo");
    memo->setDataField(ds.get(), "TEXT");
    memo->setGeometry(0, 0, 100, 5);
    auto *below = new Region(band, "below");
    below->setGeometry(0, 6, 100, 5);
    below->setShiftRelativeTo(top);
    new Label(below, "b", "SHIFTED");
    auto *fixed = new Label(band, "c", "FIXED");
    fixed->setGeometry(120, 6, 30, 5);
    report.summary()->setHeight(5);
    new Label(report.summary(), "next", "NEXT");

    auto doc = generate(report);
    TextMetrics metrics;
    const double spacing = metrics.lineSpacing(memo->fontSpec());
    // The memo's box has 5 mm to use up before anything moves, so a text lower than that gives 0.
    // Beyond it, growth is the height of the lines less those 5 mm, and SHIFTED and NEXT have to
    // move by exactly this much.
    const double growth = std::max(0.0, lines * spacing - 5);
    QCOMPARE(findOne(*doc, "linha0").item.rect.top(), BodyTop);
    QVERIFY(qAbs(findOne(*doc, "SHIFTED").item.rect.top() - (BodyTop + 6 + growth)) < 1e-6);
    QCOMPARE(findOne(*doc, "FIXED").item.rect.top(), BodyTop + 6);
    QVERIFY(qAbs(findOne(*doc, "NEXT").item.rect.top() - (BodyTop + 12 + growth)) < 1e-6);
}

void tst_ReportLayout::hiddenElementsKeepTheirSpace_data()
{
    QTest::addColumn<bool>("hideLabel");
    QTest::addColumn<bool>("hideGroupHeader");
    QTest::newRow("all shown") << false << false;
    QTest::newRow("label hidden") << true << false;
    QTest::newRow("band hidden") << false << true;
}

void tst_ReportLayout::hiddenElementsKeepTheirSpace()
{
    QFETCH(bool, hideLabel);
    QFETCH(bool, hideGroupHeader);
    auto ds = dataSet({"G", "N", "V"}, groupedRows({2}));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    auto *hidden = new Label(report.pageFooter(), "sig", "ASSINATURA");
    hidden->setGeometry(0, 0, 50, 4);
    auto *after = new Label(report.pageFooter(), "usr", "USUARIO");
    after->setGeometry(60, 0, 30, 4);
    // Hiding works differently for elements and bands: a hidden element leaves its box empty and
    // its neighbours where they are, while a hidden band gives its height to what follows.
    hidden->setVisible(!hideLabel);
    Group *group = report.addGroup("G");
    group->header()->setHeight(7);
    new Label(group->header(), "gh", "GRUPO");
    group->header()->setVisible(!hideGroupHeader);
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);

    auto doc = generate(report);
    QCOMPARE(findText(*doc, "ASSINATURA").size(), hideLabel ? 0 : 1);
    const Found user = findOne(*doc, "USUARIO");
    QCOMPARE(user.item.rect.left(), 12.7 + 60);
    // The footer starts where the body ends, so an element at top 0 in it prints at 274.3 mm.
    QCOMPARE(user.item.rect.top(), BodyBottom);
    QCOMPARE(findText(*doc, "GRUPO").size(), hideGroupHeader ? 0 : 1);
    // A hidden band takes no room.
    QCOMPARE(findOne(*doc, "N1").item.rect.top(), BodyTop + (hideGroupHeader ? 0 : 7));
}

void tst_ReportLayout::subReportPrintsInline()
{
    auto orders = dataSet({"OP"}, {{1}, {2}});
    // The data set starts without rows; the handler below fills it before the sub-report prints.
    auto entries = dataSet({"ITEM", "QTD"}, {});
    const QList<QList<QVariantList>> perOrder = {{{"e1a", 10}, {"e1b", 5}}, {{"e2a", 7}, {"e2b", 1}, {"e2c", 2}}};
    Report report;
    report.setDataSet(orders.get());
    addPageBands(report);
    Band *band = report.detail();
    band->setHeight(20);
    band->setMayGrow(true);
    // The data of the sub-report is fetched again for each order, as a handler would.
    band->setBeforeGenerate([&](Band *) {
        // orders stands at the row the band is about to print, so the value of OP picks the
        // matching list: 1 takes index 0 and 2 takes index 1.
        const int op = orders->valueAt(orders->currentRow(), 0).toInt();
        ResultSet result;
        result.columns = {Column{"ITEM", FieldType::String}, Column{"QTD", FieldType::Int32}};
        for (const QVariantList &row : perOrder[op - 1]) result.rows.append(row);
        // The same object is closed, filled and opened again. The child report, its text and its
        // sum hold a pointer to it, so putting a new data set in its place would leave them on the
        // old one.
        entries->close();
        entries->setResult(result);
        entries->open();
    });
    addText(band, orders.get(), "OP", 0, 0);
    auto *sub = new SubReport(band, "sub");
    sub->setGeometry(0, 5, 180, 10);
    ChildReport *child = sub->report();
    child->setDataSet(entries.get());
    child->title()->setHeight(5);
    new Label(child->title(), "t", "ENTRADAS");
    child->detail()->setHeight(4);
    addText(child->detail(), entries.get(), "ITEM", 5, 0);
    child->summary()->setHeight(5);
    auto *sum = new DBCalc(child->summary(), "sum");
    sum->setDataField(entries.get(), "QTD");
    sum->setGeometry(50, 0, 20, 4);
    auto *after = new Label(band, "after", "DEPOIS");
    after->setGeometry(0, 16, 30, 4);
    // The label stands at 16 and the sub-report's box ends at 15. Being tied to it, the label
    // keeps that 1 mm distance however long the sub-report gets.
    after->setShiftRelativeTo(sub);

    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), 1);
    // Order 1: title at 5, rows at 10 and 14, summary at 18; the sub-report took 5 + 2*4 + 5 = 18 mm
    // instead of 10, so DEPOIS moved from 16 to 24 and the band grew from 20 to 28.
    const QList<Found> titles = findText(*doc, "ENTRADAS");
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles[0].item.rect.top(), BodyTop + 5);
    QCOMPARE(findOne(*doc, "e1a").item.rect.top(), BodyTop + 10);
    QCOMPARE(findOne(*doc, "e1b").item.rect.top(), BodyTop + 14);
    QCOMPARE(findOne(*doc, "15").item.rect.top(), BodyTop + 18);
    const QList<Found> after1 = findText(*doc, "DEPOIS");
    QCOMPARE(after1[0].item.rect.top(), BodyTop + 24);
    // Order 2 starts below, with its own rows and a sum that started again from 0.
    QCOMPARE(findOne(*doc, "2").item.rect.top(), BodyTop + 28);
    // Within the body, the band of order 2 starts at 28, its sub-report at 5 below that, and the
    // title takes 5 more. e2c is the third row, 2 * 4 = 8 further down; the summary follows at 12
    // with 7 + 1 + 2 = 10.
    QCOMPARE(findOne(*doc, "e2c").item.rect.top(), BodyTop + 28 + 5 + 5 + 8);
    QCOMPARE(findOne(*doc, "10").item.rect.top(), BodyTop + 28 + 5 + 5 + 12);
    QCOMPARE(after1[1].item.rect.top(), BodyTop + 28 + 16 + 12);  // sub-report 22 mm instead of 10
    // Hidden, the sub-report keeps its box and runs nothing.
    sub->setVisible(false);
    // The same report runs again, and both bands have to be back at 20 mm: growth from the first
    // run must not stay behind. The second label then stands at 20 + 16 = 36 mm below the body's
    // top.
    auto hidden = generate(report);
    QCOMPARE(findText(*hidden, "ENTRADAS").size(), 0);
    QCOMPARE(findText(*hidden, "DEPOIS")[1].item.rect.top(), BodyTop + 20 + 16);
}

void tst_ReportLayout::handlersRunInOrder()
{
    auto ds = dataSet({"G", "N", "V"}, groupedRows({2, 1}));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    QStringList events;
    // Reads N from the row that is current at the moment of the call, so the log shows not just
    // the order of the handlers but also that a group header already sees the first row of its own
    // group.
    auto row = [&] { return ds->valueAt(ds->currentRow(), 1).toString(); };
    report.setBeforePrint([&](Report *sender) {
        // A failing QCOMPARE inside a lambda leaves just the lambda: the run goes on, and the test
        // is still marked as failed.
        QCOMPARE(sender, &report);
        events << "report";
    });
    report.pageHeader()->setBeforePrint([&](Band *) { events << "page"; });
    Group *group = report.addGroup("G");
    group->setNewPage(true);
    group->header()->setHeight(5);
    group->header()->setBeforePrint([&](Band *) { events << "gprint:" + row(); });
    group->header()->setBeforeGenerate([&](Band *sender) {
        QCOMPARE(sender, group->header());
        events << "ggen:" + row();
    });
    report.detail()->setHeight(5);
    report.detail()->setBeforePrint([&](Band *) { events << "detail:" + row(); });

    generate(report);
    // The page change for G2 comes before the handlers of its header, so the second "page" stands
    // between detail:N2 and gprint:N3. For a band, the print handler runs before the generate
    // handler.
    QCOMPARE(events, (QStringList{"report", "page", "gprint:N1", "ggen:N1", "detail:N1", "detail:N2", "page",
                                  "gprint:N3", "ggen:N3", "detail:N3"}));
}

void tst_ReportLayout::fontChangedPerRow()
{
    auto ds = dataSet({"D"}, {{"0123456789"}, {"01234567890"}, {""}, {"curta"}});
    Report report;
    report.setDataSet(ds.get());
    report.detail()->setHeight(5);
    auto *memo = new DBMemo(report.detail(), "memo");
    memo->setDataField(ds.get(), "D");
    memo->setGeometry(0, 0, 40, 4);
    memo->setFont("Arial", 8, true);
    report.detail()->setBeforePrint([&](Band *) {
        // The element keeps its font size from row to row, so the handler has to set it in both
        // cases. Ten characters stay at 8 points and eleven go to 6; without the way back to 8,
        // the later short text would print at 6.
        memo->setFontSize(ds->valueAt(ds->currentRow(), 0).toString().size() > 10 ? 6 : 8);
    });
    auto doc = generate(report);
    // A printed text holds an index into the document's fonts. Reading the size through it shows
    // the font as it was when that row printed, not as the element has it after the run.
    auto sizeOf = [&](const QString &text) { return doc->fonts[findOne(*doc, text).item.font].pointSize; };
    QCOMPARE(sizeOf("0123456789"), 8.0);
    QCOMPARE(sizeOf("01234567890"), 6.0);
    QCOMPARE(sizeOf("curta"), 8.0);
    // Changing the size has to leave the bold set by setFont as it was.
    QVERIFY(doc->fonts[findOne(*doc, "curta").item.font].bold);
}

void tst_ReportLayout::dateVariableUsesShortDateFormat()
{
    // The report has no data set at all, and its summary still prints once. The expected text is
    // the short date form of the locale set in initTestCase.
    Report report;
    report.summary()->setHeight(5);
    auto *date = new SystemVariable(report.summary(), "emissao", SystemVariable::Variable::Date);
    date->setGeometry(0, 0, 30, 4);
    auto doc = generate(report);
    QCOMPARE(findText(*doc, QDate::currentDate().toString("dd/MM/yyyy")).size(), 1);
}

void tst_ReportLayout::pageRangeStopsTheRun()
{
    auto ds = dataSet({"N"}, numberedRows(300));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);
    // The device receives the page's index in the whole report, not a count within the range, so
    // adding 1 gives the report's own page number.
    struct Recorder : Device {
        void addPage(const Document &, int index) override { pages << index + 1; }
        QList<int> pages;
    } device;
    // Stopping after the last page asked for counts as success, so generate returns true. Page 1
    // still has to be laid out to reach page 2, which is why the document holds three pages
    // although the device got two; complete stays false because the other rows were not printed.
    QVERIFY(report.generate(device, PageRange{2, 3}));
    QCOMPARE(device.pages, (QList<int>{2, 3}));
    QCOMPARE(report.document()->pageCount(), 3);
    QVERIFY(!report.document()->complete);

    // A range past the last page (the report has 6) gives an error, not an empty output.
    struct Watch : Device {
        int pages = 0;
        bool ended = false, aborted = false;
        void addPage(const Document &, int) override { ++pages; }
        void end(const Document &) override { ended = true; }
        void abort() noexcept override { aborted = true; }
    } beyond;
    // That the range is empty shows once the report has ended, with the device already in use. It
    // is therefore told to abort, and end is not called.
    QVERIFY_THROWS_EXCEPTION(ReportError, report.generate(beyond, PageRange{10, 12}));
    QVERIFY(beyond.aborted && !beyond.ended && beyond.pages == 0);
    Watch copy;
    // Here the finished pages are at hand, so the range from 7 on can be refused before the device
    // is started: it gets neither an abort nor an end.
    QVERIFY_THROWS_EXCEPTION(ReportError, writeDocument(*report.document(), copy, PageRange{7, 0}));
    QVERIFY(!copy.aborted && !copy.ended);
}

void tst_ReportLayout::cancelStopsCleanly()
{
    auto ds = dataSet({"N"}, numberedRows(300));
    Report report;
    report.setDataSet(ds.get());
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);
    struct Cancelling : Device {
        // The device needs the report in order to cancel it, so the pointer is set after both have
        // been created and before the run starts.
        Report *report = nullptr;
        bool ended = false, aborted = false;
        void addPage(const Document &, int index) override
        {
            // Cancels from inside the run, while the second page is being handed over. That page
            // still counts, so the document ends up with two.
            if (index == 1) report->cancel();
        }
        void end(const Document &) override { ended = true; }
        void abort() noexcept override { aborted = true; }
    } device;
    device.report = &report;
    QVERIFY(!report.generate(device));
    QVERIFY(device.aborted);
    QVERIFY(!device.ended);
    QVERIFY(!report.isGenerating());
    QCOMPARE(report.document()->pageCount(), 2);
    QVERIFY(!report.document()->complete);
    // The next run starts afresh.
    NullDevice again;
    QVERIFY(report.generate(again));
    // Without page bands the body is 271.6 mm high and takes 54 rows, so 300 rows need six pages:
    // five full ones and one with 30 rows.
    QCOMPARE(again.pages, 6);
}

void tst_ReportLayout::unreadableImageLeavesElementEmpty()
{
    Report report;
    report.pageHeader()->setHeight(20);
    auto *logo = new Image(report.pageHeader(), "logo");
    logo->setGeometry(0, 0, 40, 16);
    // Loading reports failure by its return value and lastError, not by an exception, so a report
    // with a broken picture can still be printed. Empty data is refused in the same way.
    QVERIFY(!logo->loadFromData(QByteArray("this is not a picture")));
    QVERIFY(!logo->lastError().isEmpty());
    QVERIFY(logo->isEmpty());
    QVERIFY(!logo->loadFromData(QByteArray()));
    new Label(report.pageHeader(), "title", "TÍTULO");
    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(findText(*doc, "TÍTULO").size(), 1);
    for (const PageItem &item : doc->page(0).items) QVERIFY(item.kind != ItemKind::Image);

    // The same element is loaded again, this time with a real PNG encoded in memory. The failed
    // attempts before it must not keep it from printing.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QVERIFY(logo->loadFromData(png));
    auto withLogo = generate(report);
    QCOMPARE(withLogo->images.size(), 1);
    // The document keeps the picture in its own pixels, 8 by 4, and not in the 40 by 16 mm of the
    // element's box.
    QCOMPARE(withLogo->images[0].size(), QSize(8, 4));
}

void tst_ReportLayout::longMemoRunsOverPages()
{
    QString text;
    for (int i = 0; text.size() < 100000; ++i) text += QStringLiteral("palavra%1 ").arg(i % 97);
    text.truncate(100000);
    // The replacement is as long as what it replaces, so the text stays at 100000 characters. With
    // no space in it, this run cannot break between words and has to be cut to fit the 80 mm box.
    text.replace(5000, 3000, QString(3000, QLatin1Char('x')));  // a "word" wider than the box
    auto ds = dataSet({"TEXT"}, {{text}});
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    report.detail()->setHeight(5);
    report.detail()->setMayGrow(true);
    auto *memo = new DBMemo(report.detail(), "memo");
    memo->setDataField(ds.get(), "TEXT");
    memo->setGeometry(0, 0, 80, 4.2);
    auto doc = generate(report);
    QVERIFY(doc->pageCount() > 10);
    QString printed;
    // Memo lines are recognised by their width, that of the memo's box. The page header's text is
    // 100 mm wide and the page number's 30, so neither is mixed in.
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const PageItem &item : doc->page(p).items)
            if (item.kind == ItemKind::Text && item.rect.width() == 80) printed += item.text;
    // Spaces are taken out of both texts because those at line breaks are not printed. What is
    // left has to agree character for character, in order, over all pages.
    QString expected = text;
    expected.remove(' ');
    printed.remove(' ');
    QCOMPARE(printed, expected);
}

void tst_ReportLayout::groupOfTenThousandRows()
{
    auto ds = dataSet({"G", "N", "V"}, groupedRows({10000}, 2.5));
    Report report;
    report.setDataSet(ds.get());
    addPageBands(report);
    Group *group = report.addGroup("G");
    group->setKeepTogether(true);  // far taller than a page: split as usual
    report.detail()->setHeight(5);
    addText(report.detail(), ds.get(), "N", 0, 0);
    group->footer()->setHeight(5);
    auto *sum = new DBCalc(group->footer(), "sum");
    sum->setDataField(ds.get(), "V");
    sum->setResetGroup(group);
    sum->setDisplayFormat("#,0.000;-#,0.000");
    sum->setGeometry(100, 0, 40, 4.2);
    auto doc = generate(report);
    QCOMPARE(doc->pageCount(), 201);  // 10,000 rows of 5 mm, 50 a page, and the footer
    // 50 rows leave 1.6 mm, too little for the 5 mm footer, so it goes to page 201 alone. The last
    // row on page 200 also shows that keepTogether did not move the group to a new page first. The
    // sum is 10000 * 2.5.
    QCOMPARE(findOne(*doc, "N10000").page, 200);
    QCOMPARE(findOne(*doc, "25.000,000").page, 201);
}

void tst_ReportLayout::wrongTypeForDisplayFormat_data()
{
    // The text "1234.5" is read with a decimal point although the locale prints a comma. A value
    // that is not a number is printed as it is, or as a short date, instead of stopping the run.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number") << QVariant(1234.5) << "1.234,500";
    QTest::newRow("text of a number") << QVariant("1234.5") << "1.234,500";
    QTest::newRow("text") << QVariant("abc") << "abc";
    QTest::newRow("date") << QVariant(QDateTime(QDate(2024, 3, 9), QTime(0, 0))) << "09/03/2024";
    QTest::newRow("null") << QVariant() << "";
}

void tst_ReportLayout::wrongTypeForDisplayFormat()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    ResultSet result;
    // The column is declared as text in all cases, while the value keeps its own type. The output
    // thus follows from the value and not from the declaration.
    result.columns = {Column{"V", FieldType::String}};
    result.rows = {{value}};
    ResultDataSet ds;
    ds.setResult(result);
    ds.open();
    Report report;
    report.setDataSet(&ds);
    report.detail()->setHeight(5);
    auto *text = new DBText(report.detail(), "v");
    text->setDataField(&ds, "V");
    text->setDisplayFormat("#,0.000;-#,0.000");
    text->setGeometry(0, 0, 40, 4);
    auto doc = generate(report);
    QStringList texts = textsOnPage(*doc, 1);
    // The report has no page bands, so the field is the one text that can be on the page. A null
    // leaves no item behind, not even an empty one, hence the empty list.
    QCOMPARE(texts, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void tst_ReportLayout::missingFieldStopsWithMessage()
{
    auto ds = dataSet({"N"}, numberedRows(3));
    Report report;
    report.setDataSet(ds.get());
    report.detail()->setHeight(5);
    // Binding to an unknown field is accepted here; the name is looked up when the report runs,
    // which is why the call stands outside the try block.
    addText(report.detail(), ds.get(), "NAO_EXISTE", 0, 0);
    struct Watch : Device {
        bool aborted = false;
        void addPage(const Document &, int) override {}
        void abort() noexcept override { aborted = true; }
    } device;
    // The exception is caught by hand because its message is checked too: it has to name the
    // field, so that the faulty element can be found.
    try {
        report.generate(device);
        QFAIL("a missing field must stop the run");
    } catch (const ReportError &e) {
        QVERIFY2(e.message().contains("NAO_EXISTE"), qPrintable(e.message()));
    }
    // After the error the device has been told to abort and the report is no longer marked as
    // running.
    QVERIFY(device.aborted);
    QVERIFY(!report.isGenerating());
}

QTEST_MAIN(tst_ReportLayout)
#include "tst_ReportLayout.moc"
