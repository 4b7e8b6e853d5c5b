// The viewer and the printer side: pages shown as they are made, navigation, zoom, the scroll box,
// thumbnails, status, printing through the engine's dialog and back, archives opened again.
#include "ReportFixture.h"

#include "platform/report/Archive.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/PageView.h"
#include "platform/report/ui/PrintDialog.h"
#include "platform/report/ui/PrinterDevice.h"
#include "platform/report/ui/PrintFlow.h"
#include "platform/report/ui/ThumbnailList.h"
#include "platform/report/ui/Viewer.h"
#include "support/ModalDriver.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;

namespace {

// Rows "L1".."Ln", 50 to a page, page numbers in the footer.
struct ListReport {
    // Declared before the report, so it is destroyed after it: the report and its text field hold
    // plain pointers to this data set.
    std::unique_ptr<ResultDataSet> data;
    Report report;
    explicit ListReport(int rows)
    {
        QList<QVariantList> list;
        // The index starts at 1, so the row number in a text gives its page: L1 to L50 are on page
        // 1, L51 to L100 on page 2, and L230 is on page 5.
        for (int i = 1; i <= rows; ++i) list.append({QStringLiteral("L%1").arg(i)});
        data = dataSet({"N"}, list);
        report.setDataSet(data.get());
        report.pageHeader()->setHeight(10);
        auto *title = new Label(report.pageHeader(), "hdr", "LISTA");
        title->setGeometry(0, 2, 60, 5);
        report.pageFooter()->setHeight(10);
        auto *page = new SystemVariable(report.pageFooter(), "pag", SystemVariable::Variable::PageNumber);
        page->setGeometry(150, 2, 30, 5);
        report.detail()->setHeight(5);
        auto *text = new DBText(report.detail(), "n");
        text->setDataField(data.get(), "N");
        text->setGeometry(0, 0, 40, 4.2);
    }
};

// Reads the page count from the output of pdfinfo. If the tool is missing, fails or prints no such
// line, nothing is captured and the result is 0, so a comparison with an expected count fails
// instead of crashing.
int pdfPages(const QString &path)
{
    QProcess process;
    process.start("pdfinfo", {path});
    process.waitForFinished(30000);
    static const QRegularExpression pages(R"(Pages:\s+(\d+))");
    return pages.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).toInt();
}

// Returns the text of a PDF as pdftotext writes it to standard output, which is what the final "-"
// asks for; -layout keeps the words placed as on the page. The result is empty if the tool gives
// no output.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Chooses a file destination and a page range in the print dialog, then prints.
void choosePdf(PrintDialog *dialog, const QString &file, int from = 0, int to = 0, const char *radio = "rbPdf")
{
    // The button is checked before the name is typed: checking it puts the default name for that
    // kind of file in edtFile, as printDialogDefaults() shows, and could replace a name set
    // earlier.
    dialog->findChild<QRadioButton *>(radio)->setChecked(true);
    dialog->findChild<QLineEdit *>("edtFile")->setText(file);
    // With from left at 0 the range stays as the dialog opened, which is the whole report, and the
    // value of to is ignored.
    if (from > 0) {
        dialog->findChild<QSpinBox *>("spnFrom")->setValue(from);
        dialog->findChild<QSpinBox *>("spnTo")->setValue(to);
    }
    // This takes the same road as the OK button, including the check of the folder, so a refused
    // name leaves the dialog open.
    dialog->accept();
}

}  // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so a fresh report and
// viewer are there every time, while the temporary folder is shared by the whole run. Most tests
// watch a run from inside through the page header's before-print hook, which is called once as
// each page starts: at call n, n - 1 pages are made.
class tst_ReportViewer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsFirstPageWhileGenerating();
    void navigation_data();
    void navigation();
    void lastPageWhileGenerating_data();
    void lastPageWhileGenerating();
    void printAskedWhileGenerating_data();
    void printAskedWhileGenerating();
    void zoom_data();
    void zoom();
    void scrollBox();
    void thumbnailsFollowAndSelect();
    void thumbnailsAppearWhilePagesAreMade();
    void cancelLeavesPagesShown();
    void printFromViewerReturnsToScreen();
    void printDialogDefaults();
    void printCancelledWritesNothing();
    void printIncompleteRunsAgain();
    void archiveOpensAgainAndPrints();
    void badArchiveIsRefused();
    void printerDeviceWritesPages();
    void reportPrintWithPrinterDevice();
    void defaultFileOnAFreshAccount();

private:
    // Shared by all the tests and removed with its files at the end. A test that writes here needs
    // a file name of its own, or must remove what an earlier row left.
    QTemporaryDir m_dir;
    // Declared before the viewer, which keeps a pointer to the report inside it, so that the
    // viewer is destroyed first here too.
    std::unique_ptr<ListReport> m_list;
    std::unique_ptr<Viewer> m_viewer;
};

void tst_ReportViewer::initTestCase()
{
    // Set before any viewer or dialog is made; the texts expected below are in Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid());
}

void tst_ReportViewer::init()
{
    // 230 rows at 50 a page fill four pages and leave L201 to L230 for the fifth. Page counts,
    // ranges and row names in the tests below depend on this number.
    m_list = std::make_unique<ListReport>(230);  // 5 pages
    m_viewer = std::make_unique<Viewer>();
    m_viewer->resize(900, 700);
    m_viewer->setReport(&m_list->report);
    m_viewer->show();
    // Scales, scroll ranges, grabbed pictures and mouse clicks need a window that is laid out and
    // on the screen, so the tests start only after it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
}

// The viewer goes first because it points to the report that the second reset destroys.
void tst_ReportViewer::cleanup()
{
    m_viewer.reset();
    m_list.reset();
}

void tst_ReportViewer::showsFirstPageWhileGenerating()
{
    // Seen from inside the run, when the third page starts: the first page is already on the screen.
    int painted = 0, shownPage = 0, pagesSoFar = 0;
    bool stillGenerating = false;
    // Keeps the last page painted. It is still 1 after the run, which shows that later pages did
    // not take the screen from the first.
    connect(m_viewer.get(), &Viewer::pagePainted, this, [&](int page) { painted = page; });
    int headers = 0;
    // The hook only records what it sees and the checks come after the run: a failing QCOMPARE
    // returns from the function it stands in, which here would be the lambda and not the test.
    m_list->report.pageHeader()->setBeforePrint([&](Band *) {
        if (++headers != 3) return;
        shownPage = m_viewer->absolutePageNo();
        pagesSoFar = m_viewer->pageCount();
        stillGenerating = m_viewer->isGenerating();
    });
    QSignalSpy pageChanges(m_viewer.get(), &Viewer::pageChanged);
    QVERIFY(m_viewer->generate());
    QCOMPARE(painted, 1);
    QCOMPARE(shownPage, 1);
    // The third header has started but its page is not finished, so two pages count.
    QCOMPARE(pagesSoFar, 2);
    QVERIFY(stillGenerating);
    QVERIFY(!m_viewer->isGenerating());
    QCOMPARE(m_viewer->pageCount(), 5);
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    QCOMPARE(m_viewer->statusText(), QString("Página 1 de 5"));
    QVERIFY(pageChanges.count() >= 1);
    QCOMPARE(m_viewer->document(), m_list->report.document());
}

// Each row starts from page 1 of 5. For example, "last, prior" goes 1, 5, 4 and makes two changes,
// while "last, next" goes to 5 and stays there, so it makes one.
void tst_ReportViewer::navigation_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("changes");  // page-change events: one per action that changed the page
    QTest::newRow("start") << QStringList{} << 1 << 0;
    QTest::newRow("next") << QStringList{"next"} << 2 << 1;
    QTest::newRow("last") << QStringList{"last"} << 5 << 1;
    QTest::newRow("last, prior") << QStringList{"last", "prior"} << 4 << 2;
    QTest::newRow("prior at first") << QStringList{"prior"} << 1 << 0;
    QTest::newRow("next at last") << QStringList{"last", "next"} << 5 << 1;
    QTest::newRow("goto 3") << QStringList{"goto3"} << 3 << 1;
    // Numbers outside the report are brought to the nearest page: 99 gives 5, and 0 in the next
    // row gives 1.
    QTest::newRow("goto past the end") << QStringList{"goto99"} << 5 << 1;
    QTest::newRow("goto 0") << QStringList{"goto3", "goto0"} << 1 << 2;
    QTest::newRow("first") << QStringList{"goto4", "first"} << 1 << 2;
}

void tst_ReportViewer::navigation()
{
    QFETCH(QStringList, actions);
    QFETCH(int, page);
    QFETCH(int, changes);
    QVERIFY(m_viewer->generate());
    // The spies are made after the run, so page and status changes sent while generating do not
    // enter the counts.
    QSignalSpy pageChanges(m_viewer.get(), &Viewer::pageChanged);
    QSignalSpy status(m_viewer.get(), &Viewer::statusChanged);
    for (const QString &a : actions) {
        if (a == "next") m_viewer->nextPage();
        else if (a == "prior") m_viewer->priorPage();
        else if (a == "first") m_viewer->firstPage();
        else if (a == "last") m_viewer->lastPage();
        else if (a.startsWith("goto")) m_viewer->gotoPage(a.mid(4).toInt());
    }
    QCOMPARE(m_viewer->absolutePageNo(), page);
    // The page view counts from 0 while the viewer counts from 1.
    QCOMPARE(m_viewer->pageView()->page(), page - 1);
    QCOMPARE(m_viewer->statusText(), QStringLiteral("Página %1 de 5").arg(page));
    QCOMPARE(pageChanges.count(), changes);
    // The status changes once for each real page change; an action that leaves the page as it was
    // sends neither signal.
    QCOMPARE(status.count(), changes);
    // The page on the screen is the one asked for.
    QTRY_VERIFY(m_viewer->thumbnails()->currentIndex().row() == page - 1);
}

// Ctrl+End while pages are still being made goes to the real last page: the viewer follows the
// pages as they come, until the user goes elsewhere.
void tst_ReportViewer::lastPageWhileGenerating_data()
{
    QTest::addColumn<QString>("atFourthPage");  // what the user does when the fourth page starts
    QTest::addColumn<int>("shownThen");         // the page shown at that moment
    QTest::addColumn<int>("page");              // the page shown at the end
    // At the third header the viewer is sent to the last page, then page 2. When the fourth
    // starts, page 3 is made and already shown, hence 3; left alone, the viewer goes on to 5.
    QTest::newRow("nothing more") << QString() << 3 << 5;
    // Going elsewhere ends the following: pages 4 and 5 are still made, but the viewer stays where
    // the user went.
    QTest::newRow("then the first page") << "first" << 3 << 1;
    QTest::newRow("then page 2") << "goto2" << 3 << 2;
}

void tst_ReportViewer::lastPageWhileGenerating()
{
    QFETCH(QString, atFourthPage);
    QFETCH(int, shownThen);
    QFETCH(int, page);
    int headers = 0, shownAtFourth = 0;
    m_list->report.pageHeader()->setBeforePrint([&](Band *) {
        ++headers;
        if (headers == 3) m_viewer->lastPage();  // pages 1 and 2 are made
        if (headers != 4) return;
        // Read before the navigation below, which would change the page being recorded.
        shownAtFourth = m_viewer->absolutePageNo();
        if (atFourthPage == "first") m_viewer->firstPage();
        else if (atFourthPage.startsWith("goto")) m_viewer->gotoPage(atFourthPage.mid(4).toInt());
    });
    QVERIFY(m_viewer->generate());
    QCOMPARE(shownAtFourth, shownThen);
    QCOMPARE(m_viewer->pageCount(), 5);
    QCOMPARE(m_viewer->absolutePageNo(), page);
    QCOMPARE(m_viewer->pageView()->page(), page - 1);
    QCOMPARE(m_viewer->statusText(), QStringLiteral("Página %1 de 5").arg(page));
}

// Print asked for while the pages are being made (Imprime, Ctrl+P): the status line says when it
// will start, and the whole report prints once the last page is made; a run that stops early prints
// nothing and says so.
void tst_ReportViewer::printAskedWhileGenerating_data()
{
    QTest::addColumn<bool>("stopped");  // the run is stopped at the fourth page
    QTest::newRow("run made to the end") << false;
    QTest::newRow("run stopped") << true;
}

void tst_ReportViewer::printAskedWhileGenerating()
{
    QFETCH(bool, stopped);
    // The end of the status line while a print is waiting.
    const QString wait = QStringLiteral("A impressão começa quando a última página estiver pronta.");
    int headers = 0;
    // Starts as true so that the check below fails if the hook never asks for the print.
    bool printedAtOnce = true;
    QStringList statuses;
    m_list->report.pageHeader()->setBeforePrint([&](Band *) {
        ++headers;
        if (headers == 3) printedAtOnce = m_viewer->print();  // pages 1 and 2 are made
        // Read after print() and before cancel(), so each text collected belongs to the time of
        // waiting. A full run collects at headers 3, 4 and 5, a stopped one at 3 and 4, which
        // gives the 3 and 2 expected below.
        if (headers >= 3) statuses << m_viewer->statusText();
        if (headers == 4 && stopped) m_viewer->cancel();
    });
    testsupport::ModalDriver driver;
    const QString file = m_dir.filePath(QStringLiteral("pedido-durante-a-geracao.pdf"));
    // Both rows use the same name in the shared folder. The first row leaves a PDF there, and
    // without this the stopped row would find it and fail its check that nothing was written.
    QFile::remove(file);
    // No dialog is expected in the stopped run, so the check on unexpected() below also covers a
    // print dialog that opens by mistake.
    if (!stopped) driver.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, file); });
    QCOMPARE(m_viewer->generate(), !stopped);
    QVERIFY(!printedAtOnce);
    for (const QString &status : statuses) QVERIFY2(status.endsWith(wait), qPrintable(status));
    QCOMPARE(statuses.size(), stopped ? 2 : 3);
    QCoreApplication::processEvents();  // the print starts from the event loop
    QVERIFY(driver.allHandled());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join('\n')));
    if (stopped) {
        QVERIFY(!QFileInfo::exists(file));
        // The run is cancelled as page 4 starts, so three finished pages remain.
        QCOMPARE(m_viewer->statusText(), QStringLiteral("Página 1 de 3 (geração interrompida); o relatório incompleto não foi impresso"));
    } else {
        QCOMPARE(pdfPages(file), 5);
        QCOMPARE(headers, 5);  // printed from the pages on the screen, not made again
        QCOMPARE(m_viewer->statusText(), QStringLiteral("Página 1 de 5"));
    }
}

void tst_ReportViewer::zoom_data()
{
    QTest::addColumn<int>("setting");  // 0 page width, 1 whole page, else a percentage
    QTest::newRow("page width") << 0;
    QTest::newRow("whole page") << 1;
    QTest::newRow("10%") << 10;
    QTest::newRow("50%") << 50;
    QTest::newRow("100%") << 100;
    QTest::newRow("150%") << 150;
}

void tst_ReportViewer::zoom()
{
    QFETCH(int, setting);
    QVERIFY(m_viewer->generate());
    // The space left for paper, with the empty border taken off on both sides. The scale is in
    // pixels per millimetre and the page is 210 by 297 mm, so scale times 210 is the width of the
    // page in pixels.
    const int room = m_viewer->clientWidth() - 2 * PageView::DeadSpace;
    const int roomHeight = m_viewer->clientHeight() - 2 * PageView::DeadSpace;
    if (setting == 0) {
        m_viewer->setZoomSetting(Viewer::ZoomSetting::PageWidth);
        QVERIFY(qAbs(m_viewer->scale() * 210 - room) < 1);
    } else if (setting == 1) {
        m_viewer->setZoomSetting(Viewer::ZoomSetting::WholePage);
        // One pixel is allowed for rounding. Both directions are checked because the tighter one
        // decides the scale.
        QVERIFY(m_viewer->scale() * 297 <= roomHeight + 1);
        QVERIFY(m_viewer->scale() * 210 <= room + 1);
        QCOMPARE(m_viewer->verticalBar()->maximum(), 0);  // nothing to scroll
    } else {
        m_viewer->setZoomPercentage(setting);
        QCOMPARE(m_viewer->zoomSetting(), Viewer::ZoomSetting::Percentage);
        QCOMPARE(m_viewer->zoomPercentage(), setting);
        // An inch is 25.4 mm, so at 96 dots per inch 100% is about 3.78 pixels per millimetre and
        // 50% about 1.89.
        QVERIFY(qAbs(m_viewer->scale() - setting / 100.0 * m_viewer->logicalDpiX() / 25.4) < 1e-9);
    }
    QTRY_VERIFY(m_viewer->isVisible());
    // Grabbing makes the view paint itself at this scale, so the paint code runs for each setting,
    // even at 10%.
    const QImage shot = m_viewer->pageView()->viewport()->grab().toImage();
    QVERIFY(!shot.isNull());
}

void tst_ReportViewer::scrollBox()
{
    QVERIFY(m_viewer->generate());
    m_viewer->setZoomSetting(Viewer::ZoomSetting::PageWidth);
    QScrollBar *bar = m_viewer->verticalBar();
    // The scroll range is the height of the page in pixels plus the border above and below it; the
    // bar's maximum is that less the visible height, so its last position shows the bottom edge.
    QCOMPARE(m_viewer->verticalRange(), qRound(297 * m_viewer->scale()) + 2 * PageView::DeadSpace);
    QCOMPARE(bar->maximum(), m_viewer->verticalRange() - m_viewer->clientHeight());  // the bottom
    QCOMPARE(bar->singleStep(), PageView::LineIncrement);
    bar->setValue(bar->value() + 10 * bar->singleStep());
    // The bar starts at the top, so ten steps of 20 pixels give 200. The window must be low enough
    // for the page to scroll at least that far.
    QCOMPARE(bar->value(), 200);
    bar->setValue(100000);
    QCOMPARE(bar->value(), bar->maximum());  // brought back into the range
    m_viewer->nextPage();
    QCOMPARE(bar->value(), 0);  // a new page is shown from its top
    // At 96 dots per inch 150% makes the page about 1190 pixels wide, more than the 900 of the
    // window, so the horizontal bar gets a range.
    m_viewer->setZoomPercentage(150);
    QVERIFY(m_viewer->horizontalBar()->maximum() > 0);
    QCOMPARE(m_viewer->horizontalRange(), qRound(210 * m_viewer->scale()) + 2 * PageView::DeadSpace);
}

void tst_ReportViewer::thumbnailsFollowAndSelect()
{
    QVERIFY(m_viewer->generate());
    ThumbnailList *thumbs = m_viewer->thumbnails();
    QVERIFY(thumbs->isVisible());
    QCOMPARE(thumbs->model()->rowCount(), 5);
    const QPixmap picture = thumbs->thumbnail(2);
    QCOMPARE(picture.width(), ThumbnailList::ThumbWidth);
    // Something is drawn on it besides the white paper (text this small is a light grey).
    const QImage image = picture.toImage();
    bool ink = false;
    // Both loops stop at the first pixel darker than 230; one is enough to show that the picture
    // is not blank.
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 2; x < image.width() - 2 && !ink; ++x) ink = qGray(image.pixel(x, y)) < 230;
    QVERIFY(ink);
    const QRect third = thumbs->visualRect(thumbs->model()->index(2, 0));
    // The click goes to the viewport because that is the widget of an item view that receives the
    // mouse and that visualRect() measures in. Row 2 is page 3, as rows count from 0.
    QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(m_viewer->absolutePageNo(), 3);
    m_viewer->lastPage();
    QCOMPARE(thumbs->currentIndex().row(), 4);
    // Without thumbnails in the report's settings, the list is not shown.
    Viewer plain;
    // Changed before the report is given to the second viewer, which is local and is gone before
    // cleanup() destroys the report.
    m_list->report.setPreviewThumbnails(false);
    plain.setReport(&m_list->report);
    plain.show();
    QVERIFY(!plain.thumbnails()->isVisible());
}

// Seen from inside the run, when the fourth page starts: the list holds the three pages made, and
// what it paints now (as the window does when the run lets it) shows the first one's picture.
void tst_ReportViewer::thumbnailsAppearWhilePagesAreMade()
{
    ThumbnailList *thumbs = m_viewer->thumbnails();
    // Both start at -1, a value the hook cannot leave, so a hook that never reached the fourth
    // page shows in the checks.
    int listed = -1, ink = -1;
    int headers = 0;
    m_list->report.pageHeader()->setBeforePrint([&](Band *) {
        if (++headers != 4) return;
        // Grabbing paints the list at once, without waiting for the event loop, which the run is
        // holding at this point.
        const QImage shot = thumbs->viewport()->grab().toImage();
        listed = thumbs->model()->rowCount();
        // The first picture's place: paper, a frame and lines of text, dark on light.
        const QRect first = thumbs->visualRect(thumbs->model()->index(0, 0)).intersected(shot.rect());
        ink = 0;
        for (int y = first.top(); y <= first.bottom(); ++y)
            for (int x = first.left(); x <= first.right(); ++x) ink += qGray(shot.pixel(x, y)) < 160 ? 1 : 0;
    });
    QVERIFY(m_viewer->generate());
    QCOMPARE(listed, 3);
    QVERIFY2(ink > 100, qPrintable(QString::number(ink)));
    QCOMPARE(thumbs->model()->rowCount(), 5);
}

void tst_ReportViewer::cancelLeavesPagesShown()
{
    int headers = 0;
    m_list->report.pageHeader()->setBeforePrint([&](Band *) {
        // Cancelled as page 3 starts: the two finished pages stay and the one just begun is
        // dropped.
        if (++headers == 3) m_viewer->cancel();
    });
    QVERIFY(!m_viewer->generate());
    QVERIFY(!m_viewer->isGenerating());
    QCOMPARE(m_viewer->pageCount(), 2);
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    QCOMPARE(m_viewer->statusText(), QString("Página 1 de 2 (geração interrompida)"));
    m_list->report.pageHeader()->setBeforePrint({});
    QVERIFY(m_viewer->generate());
    // The new run replaces the pages of the cancelled one instead of adding to them: 5, not 7.
    QCOMPARE(m_viewer->pageCount(), 5);
}

void tst_ReportViewer::printFromViewerReturnsToScreen()
{
    QVERIFY(m_viewer->generate());
    m_viewer->gotoPage(4);
    // Kept to check afterwards that printing left this same document on the screen and did not put
    // another in its place.
    const auto shown = m_viewer->document();
    int runs = 0;
    // Set after generate(), so it counts only runs started by the print.
    m_list->report.setBeforePrint([&](Report *) { ++runs; });
    const QString file = m_dir.filePath("do-visualizador.pdf");
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, file, 2, 3); });
    QVERIFY(m_viewer->print());
    QCOMPARE(pdfPages(file), 2);
    const QString text = pdfText(file);
    // Pages 2 and 3 hold L51 to L150. The first and last rows must be there and their neighbours
    // on pages 1 and 4 must not, which pins the range at both ends.
    QVERIFY(text.contains("L51") && text.contains("L150") && !text.contains("L50\n") && !text.contains("L151"));
    QCOMPARE(runs, 0);  // the pages on the screen were printed, not made again
    QCOMPARE(m_list->report.deviceType(), Report::DeviceType::Screen);
    QCOMPARE(m_viewer->document(), shown);
    QCOMPARE(m_viewer->absolutePageNo(), 4);
    QCOMPARE(m_viewer->statusText(), QString("Página 4 de 5"));
    // The device used for printing was taken off the report again, leaving the one for the screen.
    QVERIFY(m_list->report.devices().size() == 1);
}

void tst_ReportViewer::printDialogDefaults()
{
    PrintOptions options = PrintOptions::of(m_list->report);
    // The second argument is the number of pages, which becomes the upper limit of spnTo below.
    PrintDialog dialog(options, 5);
    auto *pdf = dialog.findChild<QRadioButton *>("rbPdf");
    auto *archive = dialog.findChild<QRadioButton *>("rbArchive");
    auto *file = dialog.findChild<QLineEdit *>("edtFile");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    pdf->setChecked(true);
    // The field holds the path with the separators of the platform, so it is turned back to
    // forward slashes before comparing.
    QCOMPARE(QDir::fromNativeSeparators(file->text()), QDir::cleanPath(documents + "/Report.pdf"));
    archive->setChecked(true);
    QCOMPARE(QDir::fromNativeSeparators(file->text()), QDir::cleanPath(documents + "/ReportArchive.raf"));
    QCOMPARE(dialog.pageRange().isAll(), true);
    QCOMPARE(dialog.findChild<QSpinBox *>("spnTo")->maximum(), 5);
    // A folder that does not exist is refused with a message, and the dialog stays.
    file->setText(m_dir.filePath("nao-existe/r.raf"));
    QString message;
    testsupport::ModalDriver modals;
    // Registered before accept(), because the message box is modal and accept() does not return
    // until something closes it.
    modals.expect<QMessageBox>([&](QMessageBox *box) {
        message = box->text();
        box->accept();
    });
    dialog.accept();
    QVERIFY(message.contains("não existe"));
    // Rejected is also the result of a dialog that has not been closed, so this shows that
    // accept() did not go through.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Files not allowed by the report are not offered.
    options.allowPrintToArchive = false;
    PrintDialog noArchive(options, 5);
    QVERIFY(!noArchive.findChild<QRadioButton *>("rbArchive")->isEnabled());
}

void tst_ReportViewer::printCancelledWritesNothing()
{
    QVERIFY(m_viewer->generate());
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([](PrintDialog *d) { d->reject(); });
    QVERIFY(!m_viewer->print());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter("cancelado").size(), 0);
    QCOMPARE(m_list->report.deviceType(), Report::DeviceType::Screen);
}

void tst_ReportViewer::printIncompleteRunsAgain()
{
    int headers = 0;
    m_list->report.pageHeader()->setBeforePrint([&](Band *) {
        // Cancelled as page 2 starts, which leaves one page on the screen.
        if (++headers == 2) m_viewer->cancel();
    });
    QVERIFY(!m_viewer->generate());
    QCOMPARE(m_viewer->pageCount(), 1);
    m_list->report.pageHeader()->setBeforePrint({});
    const QString file = m_dir.filePath("completo.pdf");
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, file); });
    QVERIFY(m_viewer->print());
    // An incomplete document is not printed as it is: print() runs the report again from the
    // start, so the file has all 5 pages although the viewer still holds 1.
    QCOMPARE(pdfPages(file), 5);
    QCOMPARE(m_viewer->pageCount(), 1);  // the screen still shows what it had
    QCOMPARE(m_list->report.deviceType(), Report::DeviceType::Screen);
    QCOMPARE(m_list->report.devices().size(), 1);
}

void tst_ReportViewer::archiveOpensAgainAndPrints()
{
    QVERIFY(m_viewer->generate());
    const QString archive = m_dir.filePath("lista.raf");
    testsupport::ModalDriver modals;
    // Same helper with the archive button; the zeros leave the range at the whole report.
    modals.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, archive, 0, 0, "rbArchive"); });
    QVERIFY(m_viewer->print());

    Viewer reopened;
    reopened.resize(800, 600);
    reopened.show();
    reopened.openArchive(archive);
    QCOMPARE(reopened.pageCount(), 5);
    QCOMPARE(reopened.absolutePageNo(), 1);
    QCOMPARE(reopened.statusText(), QString("Página 1 de 5"));
    reopened.lastPage();
    // The last row is found on page 5, so the archive brought back the texts with their places and
    // not just the number of pages. Pages count from 1 here.
    QCOMPARE(findText(*reopened.document(), "L230").first().page, 5);
    const QString pdf = m_dir.filePath("do-arquivo.pdf");
    modals.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, pdf); });
    QVERIFY(reopened.print());
    // The PDF printed from the reopened archive must read the same as one printed from the viewer
    // that made it. The lambda prints that second PDF on the spot and returns its path.
    QCOMPARE(pdfText(pdf), pdfText([&] {
                 const QString direct = m_dir.filePath("direto.pdf");
                 modals.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, direct); });
                 m_viewer->print();
                 return direct;
             }()));
}

void tst_ReportViewer::badArchiveIsRefused()
{
    const QString path = m_dir.filePath("ruim.raf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given because the data has zero bytes in it, where a plain C string would end.
    file.write("R20RAF\r\n\0\1\0\0garbage", 20);
    // Closed so that the bytes are on disk before the viewer opens the same path.
    file.close();
    Viewer viewer;
    QVERIFY_THROWS_EXCEPTION(ReportError, viewer.openArchive(path));
    // A refused archive leaves the viewer empty, with no half-read pages.
    QCOMPARE(viewer.pageCount(), 0);
}

void tst_ReportViewer::printerDeviceWritesPages()
{
    // A printer that writes PDF stands in for paper: same device, same paint routine.
    const QString file = m_dir.filePath("impressora.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The device works on the printer through a pointer, so the printer is declared first and
    // outlives it.
    PrinterDevice device(&printer);
    QVERIFY(m_list->report.generate(device));
    QCOMPARE(pdfPages(file), 5);
    const QString text = pdfText(file);
    QVERIFY(text.contains("LISTA"));
    QVERIFY(text.contains("L230"));
}

void tst_ReportViewer::reportPrintWithPrinterDevice()
{
    // No viewer takes part here: with this device type, print() generates straight to the printer
    // after asking through the same dialog.
    m_list->report.setDeviceType(Report::DeviceType::Printer);
    const QString file = m_dir.filePath("direto-impressao.pdf");
    testsupport::ModalDriver modals;
    // Page 5 alone, which holds L201 to L230, so the PDF has one page and contains the last row.
    modals.expect<PrintDialog>([&](PrintDialog *d) { choosePdf(d, file, 5, 5); });
    QVERIFY(platform::report::print(m_list->report));
    QCOMPARE(pdfPages(file), 1);
    QVERIFY(pdfText(file).contains("L230"));
    modals.expect<PrintDialog>([](PrintDialog *d) { d->reject(); });
    // Closing the dialog without accepting makes print() return false.
    QVERIFY(!platform::report::print(m_list->report));
}

// A new account has no documents folder yet: printing to the default PDF name creates it.
void tst_ReportViewer::defaultFileOnAFreshAccount()
{
    QTemporaryDir home;
    // Kept for Restore below. The variables belong to the whole process, so without it later code
    // would look for its folders in a home that has been deleted.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());  // no user-dirs.dirs there
    // Puts the variables back from a destructor because a failing QCOMPARE or QVERIFY returns from
    // the test at that point, and lines at the end would be skipped.
    struct Restore {
        QByteArray home, config;
        ~Restore()
        {
            qputenv("HOME", home);
            // qgetenv() gives an empty value for a variable that was not set, so an empty one is
            // removed again instead of being set to nothing.
            if (config.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
            else qputenv("XDG_CONFIG_HOME", config);
        }
    } restore{oldHome, oldConfig};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no user-dirs.dirs to read, Qt falls back to Documents under the home folder. This also
    // proves that the new HOME is in force before anything is written.
    QCOMPARE(documents, home.path() + "/Documents");
    QVERIFY(!QFileInfo::exists(documents));

    QVERIFY(m_viewer->generate());
    // Held by shared pointer and copied into the handlers, so the text stays valid for as long as
    // either of them is kept.
    auto refused = std::make_shared<QString>();
    QString offered;
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&, refused](PrintDialog *d) {
        d->findChild<QRadioButton *>("rbPdf")->setChecked(true);
        offered = QDir::fromNativeSeparators(d->findChild<QLineEdit *>("edtFile")->text());
        // Registered only in case the dialog refuses the name. When all goes well no message box
        // comes, and *refused stays empty.
        modals.expect<QMessageBox>([refused](QMessageBox *box) {
            *refused = box->text();
            box->accept();
        });
        d->accept();
        if (d->isVisible()) d->reject();  // refused: the test goes on to report it
    });
    // The result is stored and the refusal text compared first, so that a failure shows the
    // message of the dialog and not just a false.
    const bool printed = m_viewer->print();
    QCOMPARE(*refused, QString());
    QVERIFY(printed);
    QCOMPARE(offered, documents + "/Report.pdf");
    QCOMPARE(pdfPages(documents + "/Report.pdf"), 5);
}

// Provides main() with the application object that widgets need. The .moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_ReportViewer)
#include "tst_ReportViewer.moc"
