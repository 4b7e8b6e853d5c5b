/*
 * Asks the user where the pages go, builds the device for that choice and runs the caller's page
 * producer into it. printDocument() and the dialog branch of print() both end in
 * printWithDialog(): the first hands over pages already made, the second a report still to be run.
 * ProgressDevice wraps the chosen device, so a page reaches the real device first and the progress
 * window after it. A cancel travels back through the producer as a ReportCancelled exception.
 */
#include "platform/report/ui/PrintFlow.h"

#include "platform/report/Archive.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/PrinterDevice.h"
#include "platform/report/ui/PrintQueue.h"
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>

namespace platform::report {

namespace {

// Passes pages on to the real device and shows how far the job is; Cancelar stops it.
class ProgressDevice : public Device {
public:
    ProgressDevice(Device &target, int pageCount, QWidget *parent)
        : m_target(target), m_pageCount(pageCount),
          m_dialog(new QProgressDialog(QStringLiteral("Imprimindo..."), QStringLiteral("Cancelar"), 0, pageCount, parent))
    {
        m_dialog->setObjectName(QStringLiteral("PrintProgress"));
        m_dialog->setWindowTitle(QStringLiteral("Imprimindo"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(500);
        // Left on, these two would reset and hide the window once the value reaches the maximum,
        // while end() still has the job to finish.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_clock.start();
    }
    // Deleted here rather than left to the parent, which would keep the window until it is
    // destroyed itself.
    ~ProgressDevice() override { delete m_dialog; }

    void begin(const Document &document) override { m_target.begin(document); }
    void addPage(const Document &document, int index) override
    {
        m_target.addPage(document, index);
        ++m_done;
        // Page 1 gets past this test; later passes are at least 100 ms apart, so with pages of 20
        // ms about one in five moves the window. A cancel is noticed on those passes only.
        if (m_clock.elapsed() < 100 && m_done > 1) return;  // keep the window cheap on fast jobs
        m_clock.restart();
        m_dialog->setLabelText(m_pageCount > 0
                                   ? QStringLiteral("Imprimindo página %1 de %2...").arg(m_done).arg(m_pageCount)
                                   : QStringLiteral("Imprimindo página %1...").arg(m_done));
        if (m_pageCount > 0) m_dialog->setValue(std::min(m_done, m_pageCount));
        // The run holds the event loop, so without this call the click on Cancelar would not be
        // delivered.
        QCoreApplication::processEvents();
        if (m_dialog->wasCanceled()) throw ReportCancelled();
    }
    void end(const Document &document) override { m_target.end(document); }
    void abort() noexcept override { m_target.abort(); }

private:
    Device &m_target;
    int m_pageCount;
    QProgressDialog *m_dialog;
    QElapsedTimer m_clock;
    int m_done = 0;
};

}  // namespace

bool printWithDialog(const PrintOptions &options, int pageCount, QWidget *parent, const PageProducer &produce)
{
    PrintDialog dialog(options, pageCount, parent);
    if (dialog.exec() != QDialog::Accepted) return false;

    if (dialog.destination() == PrintDialog::Destination::SpreadsheetFile) {
        // The report's data, not its pages: no page is made.
        const platform::ui::BusyCursor busy;
        options.spreadsheetWriter(dialog.fileName());
        return true;
    }
    const PageRange range = dialog.pageRange();
    // Declared before the device so that it is destroyed after it: PrinterDevice's destructor
    // calls abort(), which still uses the printer.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<Device> device;
    switch (dialog.destination()) {
    case PrintDialog::Destination::Printer:
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        selectPrinter(*printer, dialog.printerName());
        printer->setDocName(options.documentName);
        // Pages are produced once; the count stays on the printer until submitPrintFile() turns it
        // into a job option.
        printer->setCopyCount(dialog.copies());
        printer->setDuplex(QPrinter::DuplexNone);
        device = std::make_unique<PrinterDevice>(printer.get());
        break;
    case PrintDialog::Destination::PdfFile:
        device = std::make_unique<PdfDevice>(dialog.fileName());
        break;
    case PrintDialog::Destination::ArchiveFile:
        device = std::make_unique<ArchiveDevice>(dialog.fileName());
        break;
    case PrintDialog::Destination::SpreadsheetFile:  // written above
        return true;
    }
    int total = 0;
    if (pageCount > 0) {
        // A last page of 0 means up to the end. With 10 pages, the range 3 to 20 is cut to 10 and
        // gives 8; a start at 12 gives -1, raised to 0, and the window then shows no total.
        const int last = range.last > 0 ? std::min(range.last, pageCount) : pageCount;
        total = std::max(0, last - range.first + 1);
    }
    ProgressDevice progress(*device, total, parent);
    return produce(progress, range);
}

bool printDocument(const Document &document, const PrintOptions &options, QWidget *parent)
{
    return printWithDialog(options, document.pageCount(), parent, [&](Device &device, PageRange range) {
        try {
            writeDocument(document, device, range);
            return true;
        } catch (const ReportCancelled &) {
            // Only a cancel becomes false; other errors pass on to the caller.
            return false;
        }
    });
}

bool print(Report &report)
{
    if (report.deviceType() == Report::DeviceType::Screen) return report.printToDevices();
    // The page count is 0 because the pages come into being during the run, so the progress text
    // counts up without a total.
    return printWithDialog(PrintOptions::of(report), 0, QApplication::activeWindow(),
                           [&report](Device &device, PageRange range) { return report.generate(device, range); });
}

}  // namespace platform::report
