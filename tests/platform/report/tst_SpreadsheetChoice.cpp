// The print dialog's workbook choice: offered only for a report that has a spreadsheet writer, under
// its own default name, without pages or copies; chosen, the writer gets the file and no page is made,
// whether the report prints or a viewer prints the pages it shows; the writer's failure reaches the
// caller.
#include "platform/report/ReportError.h"
#include "platform/report/ui/PrintDialog.h"
#include "platform/report/ui/PrintFlow.h"
#include "platform/report/ui/Viewer.h"
#include "ReportFixture.h"
#include "support/ModalDriver.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;

namespace {

// Three rows on one page; counts its runs.
struct SmallReport {
    // Declared before report so that it is destroyed after it: the report and its DBText hold only
    // the raw pointer from data.get().
    std::unique_ptr<ResultDataSet> data = dataSet({"N"}, {{"A"}, {"B"}, {"C"}});
    Report report;
    int runs = 0;
    QStringList written;  // files the spreadsheet writer was given
    // Both hooks capture this, so the fixture has to stay at the address where it was built; the
    // tests keep it as a local and pass it on by reference.
    SmallReport()
    {
        report.setDataSet(data.get());
        report.detail()->setHeight(5);
        auto *text = new DBText(report.detail(), "n");
        text->setDataField(data.get(), "N");
        text->setGeometry(0, 0, 40, 4.2);
        report.setBeforePrint([this](Report *) { ++runs; });
    }
    void offerWorkbook()
    {
        // Only records the name it is given and creates no file, which writesInsteadOfPages relies
        // on when it expects an empty folder. Without this call the report has no writer at all.
        report.setSpreadsheetWriter([this](const QString &file) { written << file; });
    }
};

// findChild gives null when no child has that object name, and the callers dereference the result
// directly, so renaming the button in the dialog crashes these tests instead of failing a check.
QRadioButton *workbookChoice(PrintDialog &dialog) { return dialog.findChild<QRadioButton *>("rbSpreadsheet"); }

// The button has to be checked before the name is typed: choosing a destination puts that
// destination's default name into edtFile and would overwrite the test's path. accept() comes last
// because it ends the modal dialog with these values.
void chooseWorkbook(PrintDialog *dialog, const QString &file)
{
    workbookChoice(*dialog)->setChecked(true);
    dialog->findChild<QLineEdit *>("edtFile")->setText(file);
    dialog->accept();
}

}  // namespace

class tst_SpreadsheetChoice : public QObject {
    Q_OBJECT
private slots:
    void offeredOnlyWithAWriter();
    void choiceTakesItsNameAndNoPages();
    void writesInsteadOfPages_data();
    void writesInsteadOfPages();
    void writerFailureReachesTheCaller();

private:
    QTemporaryDir m_dir;
};

void tst_SpreadsheetChoice::offeredOnlyWithAWriter()
{
    SmallReport plain;
    PrintDialog without(PrintOptions::of(plain.report), 1);
    // The dialog is never shown, so isVisible() would be false with or without a writer;
    // isVisibleTo() tells whether the button would appear once its dialog did.
    QVERIFY(!workbookChoice(without)->isVisibleTo(&without));

    plain.offerWorkbook();
    // The options are taken from the report again, now that it has a writer, and a second dialog
    // is built from them.
    PrintDialog with(PrintOptions::of(plain.report), 1);
    QVERIFY(workbookChoice(with)->isVisibleTo(&with));
    // The mnemonic's ampersand is dropped, so moving the shortcut letter doesn't break the
    // comparison.
    QCOMPARE(workbookChoice(with)->text().remove('&'), QString("Planilha (XLSX)"));
}

void tst_SpreadsheetChoice::choiceTakesItsNameAndNoPages()
{
    SmallReport r;
    r.offerWorkbook();
    PrintOptions options = PrintOptions::of(r.report);
    PrintDialog dialog(options, 5);
    auto *file = dialog.findChild<QLineEdit *>("edtFile");
    dialog.findChild<QRadioButton *>("rbPages")->setChecked(true);
    // Sets a range that differs from the whole report, page 2 onwards of 5. It must read as "all"
    // while the workbook is chosen and come back as 2 once PDF is chosen, so the dialog has to
    // ignore the range without clearing it.
    dialog.findChild<QSpinBox *>("spnFrom")->setValue(2);
    workbookChoice(dialog)->setChecked(true);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Both sides are brought to forward slashes and a clean path, because the dialog shows native
    // separators.
    QCOMPARE(QDir::fromNativeSeparators(file->text()), QDir::cleanPath(documents + "/Report.xlsx"));
    QCOMPARE(dialog.destination(), PrintDialog::Destination::SpreadsheetFile);
    QVERIFY(!dialog.findChild<QSpinBox *>("spnFrom")->parentWidget()->isEnabled());  // the pages
    QVERIFY(!dialog.findChild<QSpinBox *>("spnCopies")->isEnabled());
    QVERIFY(dialog.pageRange().isAll());
    dialog.findChild<QRadioButton *>("rbPdf")->setChecked(true);
    QCOMPARE(QDir::fromNativeSeparators(file->text()), QDir::cleanPath(documents + "/Report.pdf"));
    QCOMPARE(dialog.pageRange().first, 2);  // the range chosen before still holds for pages

    // A name set on the report replaces the default one, and its ($MyDocuments) part is resolved
    // to the documents folder before the dialog shows it.
    r.report.setSpreadsheetFileName("($MyDocuments)/R20.xlsx");
    PrintDialog renamed(PrintOptions::of(r.report), 5);
    workbookChoice(renamed)->setChecked(true);
    QCOMPARE(QDir::fromNativeSeparators(renamed.findChild<QLineEdit *>("edtFile")->text()),
             QDir::cleanPath(documents + "/R20.xlsx"));
}

void tst_SpreadsheetChoice::writesInsteadOfPages_data()
{
    QTest::addColumn<bool>("fromViewer");
    QTest::newRow("report's print dialog") << false;
    QTest::newRow("viewer's pages") << true;
}

void tst_SpreadsheetChoice::writesInsteadOfPages()
{
    QFETCH(bool, fromViewer);
    SmallReport r;
    r.offerWorkbook();
    const QString file = m_dir.filePath("dados.xlsx");
    Viewer viewer;
    if (fromViewer) {
        viewer.setReport(&r.report);
        // Making the viewer's pages already runs the report, so r.runs is no longer zero in this
        // row.
        QVERIFY(viewer.generate());
    } else {
        r.report.setDeviceType(Report::DeviceType::Printer);
    }
    // Taken after any pages were generated, so the later comparison counts only runs caused by
    // printing: it starts from 0 for the report's own dialog and from the count left by generate()
    // for the viewer.
    const int runsBefore = r.runs;
    testsupport::ModalDriver modals;
    // Registered before print() is called, since print() doesn't return until its modal dialog is
    // closed.
    modals.expect<PrintDialog>([&](PrintDialog *d) { chooseWorkbook(d, file); });
    QVERIFY(fromViewer ? viewer.print() : platform::report::print(r.report));
    // Compares the whole list, so a writer called twice for one print fails as well as one never
    // called.
    QCOMPARE(r.written, QStringList{file});
    QCOMPARE(r.runs, runsBefore);  // no page was made for it
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{});  // the writer (here) writes nothing
}

void tst_SpreadsheetChoice::writerFailureReachesTheCaller()
{
    SmallReport r;
    // Setting a writer is enough to make the choice available, so offerWorkbook() isn't needed
    // here; this one fails on each call.
    r.report.setSpreadsheetWriter([](const QString &file) {
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha \"%1\": disco cheio").arg(file));
    });
    r.report.setDeviceType(Report::DeviceType::Printer);
    testsupport::ModalDriver modals;
    modals.expect<PrintDialog>([&](PrintDialog *d) { chooseWorkbook(d, m_dir.filePath("cheio.xlsx")); });
    try {
        platform::report::print(r.report);
        // Reached only if print() returned normally, which would mean the exception was swallowed
        // on the way.
        QFAIL("the writer's failure must reach the caller");
    } catch (const ReportError &e) {
        QVERIFY(e.message().contains("disco cheio"));
    }
}

QTEST_MAIN(tst_SpreadsheetChoice)
#include "tst_SpreadsheetChoice.moc"
