// The report engine on a real print server: the print dialog and the printer device send the report
// to a CUPS queue, and the PDF that the virtual printer makes of the job is read back (pages, range,
// copies, paper, text, fonts, positions). The printer named in the report, a queue that does not exist,
// a run that fails half-way, a queue that refuses the job, and printing from the preview.
#include "PrintServer.h"
#include "platform/report/ReportFixture.h"

#include "platform/report/PdfDevice.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/PrintDialog.h"
#include "platform/report/ui/PrinterDevice.h"
#include "platform/report/ui/PrintFlow.h"
#include "platform/report/ui/PrintQueue.h"
#include "platform/report/ui/Viewer.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;
using namespace printtest;

namespace {

// Rows "L1".."L230", 50 to a page (5 pages), a header with accents, page numbers in the footer.
struct ListReport {
    std::unique_ptr<ResultDataSet> data;
    Report report;
    Label *title;
    ListReport()
    {
        QList<QVariantList> list;
        for (int i = 1; i <= 230; ++i) list.append({QStringLiteral("L%1").arg(i)});
        data = dataSet({"N"}, list);
        report.setDataSet(data.get());
        report.pageHeader()->setHeight(10);
        title = new Label(report.pageHeader(), "titulo", QStringLiteral("INSPEÇÃO DA DESOSSA - AÇOUGUE"));
        title->setGeometry(0, 2, 120, 5);
        report.pageFooter()->setHeight(10);
        auto *page = new SystemVariable(report.pageFooter(), "pagina", SystemVariable::Variable::PageNumber);
        page->setGeometry(150, 2, 30, 5);
        report.detail()->setHeight(5);
        auto *text = new DBText(report.detail(), "n");
        text->setDataField(data.get(), "N");
        text->setGeometry(20, 0, 40, 4.2);
    }
};

// A4 portrait, in points, as poppler reports it.
bool isA4Portrait(const QSizeF &size)
{
    return std::abs(size.width() - 595.28) < 1 && std::abs(size.height() - 841.89) < 1;
}

// In the print dialog: a printer destination, the queue (empty: the one offered), pages and copies.
void choosePrinter(PrintDialog *dialog, const QString &queue, int from, int to, int copies)
{
    dialog->findChild<QRadioButton *>("rbPrinter")->setChecked(true);
    if (!queue.isEmpty()) dialog->findChild<QComboBox *>("cbPrinter")->setCurrentText(queue);
    if (from > 0) {
        dialog->findChild<QSpinBox *>("spnFrom")->setValue(from);
        dialog->findChild<QSpinBox *>("spnTo")->setValue(to);
    }
    dialog->findChild<QSpinBox *>("spnCopies")->setValue(copies);
    dialog->accept();
}

}  // namespace

class tst_PrintEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resolvesPrinterNames_data();
    void resolvesPrinterNames();
    void throughTheDialog_data();
    void throughTheDialog();
    void missingQueueIsNamedAndNothingPrints();
    void failedRunPrintsNothing();
    void refusedJobIsReported();
    void previewPrintsThePagesShown();

private:
    // The printed PDF of the one job titled `title` after job `lastId`, or a failure.
    QString printedJob(int lastId, const QString &title, const QString &queue);

    QTemporaryDir m_dir;
    QTemporaryDir m_temp;  // the process's temporary folder: print files left behind show here
    QString m_exported;    // the same report as a PDF file
    QStringList m_exportedTexts;
    std::unique_ptr<ListReport> m_list;
    int m_case = 0;
};

void tst_PrintEngine::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(m_dir.isValid() && m_temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    ListReport reference;
    m_exported = m_dir.filePath("exportado.pdf");
    PdfDevice pdf(m_exported);
    QVERIFY(reference.report.generate(pdf));
    m_exportedTexts = pageTexts(m_exported);
    QCOMPARE(m_exportedTexts.size(), 5);
    QVERIFY(m_exportedTexts.at(1).contains("L51") && m_exportedTexts.at(1).contains("L100"));
}

void tst_PrintEngine::init()
{
    R20_REQUIRE_PRINT_SERVER();
    m_list = std::make_unique<ListReport>();
    // Each case's jobs carry a title of their own: other print tests share the server.
    m_list->report.setDocumentName(QStringLiteral("tst_print_engine-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_case));
}

void tst_PrintEngine::cleanup()
{
    m_list.reset();
    // No print file is left behind, printed or not.
    QCOMPARE(QDir(m_temp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

QString tst_PrintEngine::printedJob(int lastId, const QString &title, const QString &queue)
{
    const QList<Job> sent = jobsAfter(lastId, title);
    if (sent.size() != 1) return QStringLiteral("!%1 trabalho(s) com o título %2").arg(sent.size()).arg(title);
    if (sent.first().queue != queue) return QStringLiteral("!trabalho na fila %1, não em %2").arg(sent.first().queue, queue);
    QString error;
    const QString pdf = printedPdf(sent.first().id, &error);
    return pdf.isEmpty() ? QLatin1Char('!') + error : pdf;
}

void tst_PrintEngine::resolvesPrinterNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("error");
    QTest::newRow("Default") << "Default" << kInspecao << QString();
    QTest::newRow("default, any case") << "DEFAULT" << kInspecao << QString();
    QTest::newRow("no name") << "" << kInspecao << QString();
    QTest::newRow("a queue, blanks around") << " Expedicao " << kExpedicao << QString();
    QTest::newRow("a queue that does not exist")
        << "Balanca-3" << QString()
        << "A impressora \"Balanca-3\" não existe neste computador. Impressoras disponíveis: Expedicao, Inspecao, Manutencao.";
    QTest::newRow("a queue's name in another case") << "inspecao" << kInspecao << QString();
}

void tst_PrintEngine::resolvesPrinterNames()
{
    QFETCH(QString, name);
    QFETCH(QString, queue);
    QFETCH(QString, error);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kExpedicao == queue ? kInspecao : kExpedicao);
    const QString before = printer.printerName();
    QString message;
    try {
        selectPrinter(printer, name);
    } catch (const ReportError &e) {
        message = e.message();
    }
    if (!error.isEmpty()) {
        QVERIFY2(message.startsWith(error), qPrintable(message));
        QCOMPARE(printer.printerName(), before);  // not some other printer
        return;
    }
    QCOMPARE(message, QString());
    QCOMPARE(resolvePrinterName(name), queue);
    QCOMPARE(printer.printerName(), queue);
}

void tst_PrintEngine::throughTheDialog_data()
{
    QTest::addColumn<QString>("reportPrinter");
    QTest::addColumn<QString>("offered");  // what the dialog has chosen when it opens
    QTest::addColumn<QString>("queue");    // what the user chooses (empty: keeps it)
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("pages");  // the pages of the job, in order
    // The default queue is not the first in the list: "Default" must not mean "the first printer".
    QTest::newRow("Default: the server's default queue, every page")
        << "Default" << kInspecao << QString() << 0 << 0 << 1 << QList<int>{1, 2, 3, 4, 5};
    // Expedicao cannot print near the edge and takes Letter unless told: the job is still A4, and
    // every word where it is in the PDF export.
    QTest::newRow("pages 2 to 3 of 5, two copies, a printer with margins")
        << "Default" << kInspecao << kExpedicao << 2 << 3 << 2 << QList<int>{2, 3, 2, 3};
    QTest::newRow("the queue named in the report, last page")
        << kExpedicao << kExpedicao << QString() << 5 << 5 << 1 << QList<int>{5};
}

void tst_PrintEngine::throughTheDialog()
{
    QFETCH(QString, reportPrinter);
    QFETCH(QString, offered);
    QFETCH(QString, queue);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(QList<int>, pages);
    Report &report = m_list->report;
    report.setPrinterName(reportPrinter);
    report.setDeviceType(Report::DeviceType::Printer);
    const int last = lastJobId();
    QString shown;
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) {
        shown = d->findChild<QComboBox *>("cbPrinter")->currentText();
        choosePrinter(d, queue, from, to, copies);
    });
    QVERIFY(platform::report::print(report));
    QCOMPARE(shown, offered);

    const QString pdf = printedJob(last, report.documentName(), queue.isEmpty() ? offered : queue);
    QVERIFY2(!pdf.startsWith('!'), qPrintable(pdf));
    QStringList expected;
    for (int page : pages) expected << m_exportedTexts.at(page - 1);
    QCOMPARE(pageTexts(pdf), expected);
    QVERIFY(expected.first().contains(QStringLiteral("INSPEÇÃO DA DESOSSA - AÇOUGUE")));
    const QList<QSizeF> sizes = pageSizes(pdf);
    QCOMPARE(sizes.size(), pages.size());
    for (const QSizeF &size : sizes) QVERIFY2(isA4Portrait(size), qPrintable(QStringLiteral("%1 x %2 pt").arg(size.width()).arg(size.height())));
    QCOMPARE(fontsNotEmbedded(pdf), QStringList());
    // Where the words are on paper: as in the PDF export, to half a point.
    const QList<Word> printed = words(pdf, 1);
    const QList<Word> exported = words(m_exported, pages.first());
    QCOMPARE(printed.size(), exported.size());
    for (int i = 0; i < printed.size(); ++i) {
        QCOMPARE(printed[i].text, exported[i].text);
        QVERIFY2(std::abs(printed[i].box.left() - exported[i].box.left()) < 0.5
                     && std::abs(printed[i].box.bottom() - exported[i].box.bottom()) < 0.5,
                 qPrintable(QStringLiteral("%1: impresso em (%2, %3), exportado em (%4, %5)")
                                .arg(printed[i].text).arg(printed[i].box.left()).arg(printed[i].box.bottom())
                                .arg(exported[i].box.left()).arg(exported[i].box.bottom())));
    }
}

void tst_PrintEngine::missingQueueIsNamedAndNothingPrints()
{
    Report &report = m_list->report;
    report.setPrinterName(QStringLiteral("Balanca-3"));
    report.setDeviceType(Report::DeviceType::Printer);
    const int last = lastJobId();
    QString shown, message;
    bool stayedOpen = false;
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) {
        shown = d->findChild<QComboBox *>("cbPrinter")->currentText();
        modals.expect<QMessageBox>([&](QMessageBox *box) {
            message = box->text();
            box->accept();
        });
        d->accept();
        stayedOpen = d->isVisible();
        d->reject();
    });
    QVERIFY(!platform::report::print(report));
    QCOMPARE(shown, QStringLiteral("Balanca-3"));  // the report's printer, not silently another
    QCOMPARE(message, QStringLiteral("A impressora \"Balanca-3\" não existe neste computador. "
                                     "Impressoras disponíveis: Expedicao, Inspecao, Manutencao."));
    QVERIFY(stayedOpen);
    QCOMPARE(lastJobId(), last);
}

void tst_PrintEngine::failedRunPrintsNothing()
{
    Report &report = m_list->report;
    int headers = 0;
    report.pageHeader()->setBeforePrint([&](Band *) {
        if (++headers == 3) throw ReportError(QStringLiteral("falha na página 3"));
    });
    QPrinter printer(QPrinter::HighResolution);
    selectPrinter(printer, kInspecao);
    PrinterDevice device(&printer);
    const int last = lastJobId();
    QVERIFY_THROWS_EXCEPTION(ReportError, report.generate(device));
    QCOMPARE(device.jobId(), 0);
    QCOMPARE(lastJobId(), last);  // the two pages made never reached the server

    // The same printer and device print the whole report once the run goes through.
    report.pageHeader()->setBeforePrint({});
    QVERIFY(report.generate(device));
    QVERIFY(device.jobId() > last);
    const QString pdf = printedJob(last, report.documentName(), kInspecao);
    QVERIFY2(!pdf.startsWith('!'), qPrintable(pdf));
    QCOMPARE(pageTexts(pdf), m_exportedTexts);
}

void tst_PrintEngine::refusedJobIsReported()
{
    QPrinter printer(QPrinter::HighResolution);
    selectPrinter(printer, kManutencao);
    PrinterDevice device(&printer);
    const int last = lastJobId();
    QString message;
    try {
        m_list->report.generate(device);
    } catch (const ReportError &e) {
        message = e.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("A impressora \"Manutencao\" não aceitou o relatório: ")), qPrintable(message));
    QCOMPARE(device.jobId(), 0);
    QCOMPARE(lastJobId(), last);
}

void tst_PrintEngine::previewPrintsThePagesShown()
{
    Report &report = m_list->report;
    Viewer viewer;
    viewer.resize(900, 700);
    viewer.setReport(&report);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QVERIFY(viewer.generate());
    viewer.gotoPage(4);
    // A run now would print another title: what is printed is what the preview shows.
    m_list->title->setCaption(QStringLiteral("OUTRO TÍTULO"));
    int runs = 0;
    report.setBeforePrint([&](Report *) { ++runs; });
    const int last = lastJobId();
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) { choosePrinter(d, {}, 2, 3, 1); });
    QVERIFY(viewer.print());
    QCOMPARE(runs, 0);
    QCOMPARE(report.deviceType(), Report::DeviceType::Screen);
    QCOMPARE(viewer.absolutePageNo(), 4);

    const QString pdf = printedJob(last, report.documentName(), kInspecao);
    QVERIFY2(!pdf.startsWith('!'), qPrintable(pdf));
    QCOMPARE(pageTexts(pdf), m_exportedTexts.mid(1, 2));
}

QTEST_MAIN(tst_PrintEngine)
#include "tst_print_engine.moc"
