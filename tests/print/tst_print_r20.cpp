// The R20 report on paper, on a small sample ERP and the private print server: Imprime on the filter
// form, the library's print without a window and r20-host --imprimir each print, page for page, what
// the PDF export of the same filters holds.
#include "PrintServer.h"
#include "R20Scenario.h"

#include "platform/Formats.h"
#include "platform/ProcessLocale.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/PrintDialog.h"
#include "platform/ui/MaskedDateEdit.h"
#include "support/ModalDriver.h"
#include "reports/r20/R20Exportacao.h"
#include "reports/r20/R20Impressao.h"
#include "reports/r20/U_RRastreabilidadeSinteseDesossaV6.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "support/WidgetCreations.h"

#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace printtest;
using Form = TF_RRastreabilidadeSinteseDesossaV6;

namespace {

// Three production orders with boxes on the report day: a page each.
void threeOrders(R20Plant &p)
{
    p.order(10, 1);
    p.item(100, 10, 2001, kVendaUe);
    p.box(1, 100);
    p.order(20, 2);
    p.item(200, 20, 2001, kVendaEua);
    p.box(2, 200);
    p.order(30, 1);
    p.item(300, 30, 2001, kVendaChina);
    p.box(3, 300);
    // Order 30 has two boxes, so there are four boxes but three orders; the 3 expected by the
    // tests counts pages, one per order, not boxes.
    p.box(4, 300);
}

// One name=value per line, days as dd/MM/yyyy. The export, the library's print and r20-host all
// get this same text, so a change here moves the reference and those printed pages together; the
// form test sets its dates itself.
const QString kFiltros = QStringLiteral("dtDataInicio=05/03/2024\ndtDataFim=05/03/2024\n"
                                        "dtDataAbateInicio=04/03/2024\ndtDataAbateFim=04/03/2024\n");

// The report's own title for its jobs (the layout's document name).
const QString kTitulo = QStringLiteral("Report");

}  // namespace

// The export made once in initTestCase is the reference for the printed pages. Each test notes
// lastJobId() before it prints, and printedJob then looks only at what came after that number.
class tst_PrintR20 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void imprimeOnTheForm();
    void printWithoutAWindow_data();
    void printWithoutAWindow();
    void missingQueueStopsBeforeTheReport();
    void hostProgram_data();
    void hostProgram();

private:
    // The PDF of the one R20 job sent after job `lastId`, on `queue`; "!" and why when there is none.
    QString printedJob(int lastId, const QString &queue);

    std::unique_ptr<R20ScenarioErp> m_erp;
    QTemporaryDir m_dir;
    QStringList m_exported;  // the PDF export's page texts
};

// A failed check here keeps Qt Test from running the tests, which would have no reference to
// compare with. The print server is not needed yet.
void tst_PrintR20::initTestCase()
{
    // The library's start-up settings, so that the pages printed here and by r20-host read the same.
    platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    platform::applyProcessLocale();
    m_erp = std::make_unique<R20ScenarioErp>();
    m_erp->write(threeOrders);
    F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report;
    const QString pdf = m_dir.filePath(QStringLiteral("exportado.pdf"));
    // The return value is the page count; the size check below makes sure that the file holds as
    // many, so a short reference stops the run.
    QCOMPARE(r20::exportaRelatorio(kFiltros, pdf), 3);
    m_exported = pageTexts(pdf);
    QCOMPARE(m_exported.size(), 3);
}

void tst_PrintR20::cleanupTestCase()
{
    delete F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    m_erp.reset();
}

// Qt Test calls this before every test row, so without the server each one is skipped while the
// export in initTestCase is still checked.
void tst_PrintR20::init() { R20_REQUIRE_PRINT_SERVER(); }

QString tst_PrintR20::printedJob(int lastId, const QString &queue)
{
    // The R20 jobs share one title, so lastId alone keeps the jobs of earlier tests out; it must
    // be read before printing starts.
    const QList<Job> sent = jobsAfter(lastId, kTitulo);
    // Two jobs fail just as none does: a report sent twice gives "!2 trabalho(s) do relatório".
    if (sent.size() != 1) return QStringLiteral("!%1 trabalho(s) do relatório").arg(sent.size());
    if (sent.first().queue != queue) return QStringLiteral("!trabalho na fila %1, não em %2").arg(sent.first().queue, queue);
    QString error;
    const QString pdf = printedPdf(sent.first().id, &error);
    return pdf.isEmpty() ? QLatin1Char('!') + error : pdf;
}

void tst_PrintR20::imprimeOnTheForm()
{
    testsupport::ModalDriver driver;
    Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // These have to be the days that kFiltros names, or the pages differ from m_exported.
    for (platform::ui::MaskedDateEdit *edit : {form.dtDataInicio, form.dtDataFim}) edit->setDate(kDia);
    for (platform::ui::MaskedDateEdit *edit : {form.dtDataAbateInicio, form.dtDataAbateFim}) edit->setDate(kAbate);
    const int last = lastJobId();
    QString offered;
    // Registered before the click because the dialog is modal: click() returns only after this
    // handler has closed it.
    driver.expect<platform::report::PrintDialog>([&](platform::report::PrintDialog *d) {
        offered = d->findChild<QComboBox *>(QStringLiteral("cbPrinter"))->currentText();
        d->accept();
    });
    form.B_Imprime->click();
    QVERIFY(driver.allHandled());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join('\n')));
    QCOMPARE(offered, kInspecao);  // the report's printer is "Default"

    const QString pdf = printedJob(last, kInspecao);
    QVERIFY2(!pdf.startsWith('!'), qPrintable(pdf));
    QCOMPARE(pageTexts(pdf), m_exported);
}

void tst_PrintR20::printWithoutAWindow_data()
{
    QTest::addColumn<QString>("fila");
    QTest::addColumn<QString>("queue");
    // fila is the name given to the library, queue the one where the job must land: "Default" has
    // to become Inspecao.
    QTest::newRow("Default") << "Default" << kInspecao;
    QTest::newRow("a printer with margins that takes Letter") << "Expedicao" << kExpedicao;
}

void tst_PrintR20::printWithoutAWindow()
{
    QFETCH(QString, fila);
    QFETCH(QString, queue);
    const int last = lastJobId();
    const testsupport::WidgetCreations made;
    QCOMPARE(r20::imprimeRelatorio(kFiltros, fila), 3);
    QVERIFY2(made.count() == 0, qPrintable(made.describe()));  // no form, no dialog, no window
    const QString pdf = printedJob(last, queue);
    QVERIFY2(!pdf.startsWith('!'), qPrintable(pdf));
    QCOMPARE(pageTexts(pdf), m_exported);
}

void tst_PrintR20::missingQueueStopsBeforeTheReport()
{
    const int last = lastJobId();
    QString message;
    try {
        r20::imprimeRelatorio(kFiltros, QStringLiteral("Balanca-3"));
    } catch (const platform::report::ReportError &e) {
        message = e.message();
    }
    // Had nothing been thrown, message would still be empty and this would fail too.
    QCOMPARE(message, QStringLiteral("A impressora \"Balanca-3\" não existe neste computador. "
                                     "Impressoras disponíveis: Expedicao, Inspecao, Manutencao."));
    QCOMPARE(lastJobId(), last);
}

void tst_PrintR20::hostProgram_data()
{
    QTest::addColumn<QString>("fila");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // on standard output, or on standard error for a failure
    QTest::newRow("a queue") << "Expedicao" << 0 << "Impressora Expedicao: 3 página(s) enviada(s).";
    QTest::newRow("a queue that does not exist")
        << "Balanca-3" << 1 << "r20-host: R20ImprimeRelatorio falhou: A impressora \"Balanca-3\" não existe neste computador.";
}

void tst_PrintR20::hostProgram()
{
    QFETCH(QString, fila);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const QString filtros = m_dir.filePath(QStringLiteral("filtros.txt"));
    QFile file(filtros);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kFiltros.toUtf8());
    // Closed before the host starts, so that the buffered text is on disk when the host reads it.
    file.close();
    const int last = lastJobId();
    QProcess host;
    host.start(qEnvironmentVariable("R20_BUILD_DIR") + QStringLiteral("/bin/r20-host"),
               {QStringLiteral("--conn"), QStringLiteral("-"), QStringLiteral("--imprimir"), fila,
                QStringLiteral("--filtros"), filtros});
    // The connection text goes in on standard input, which keeps it out of the argument list;
    // closing the channel then marks its end.
    host.write(m_erp->connectionText().toUtf8());
    host.closeWriteChannel();
    QVERIFY(host.waitForFinished(120000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    // The exit code means something only after a normal exit, so this check comes first.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QVERIFY2(host.exitCode() == exitCode, qPrintable(out + err));
    if (exitCode != 0) {
        // A search inside the text, not a comparison: the row gives only the start of the message,
        // which goes on with the available queues.
        QVERIFY2(err.contains(output), qPrintable(err));
        QCOMPARE(lastJobId(), last);
        return;
    }
    QVERIFY2(out.contains(output), qPrintable(out));
    // fila also serves as the expected queue because the row that succeeds names its queue
    // directly; a "Default" row would need a column for it.
    const QString pdf = printedJob(last, fila);
    QVERIFY2(!pdf.startsWith('!'), qPrintable(pdf));
    QCOMPARE(pageTexts(pdf), m_exported);
}

QTEST_MAIN(tst_PrintR20)
#include "tst_print_r20.moc"
