#pragma once
// A banded report: page setup, page header and footer, and the body (title, groups, detail, summary)
// over its main data set, which it runs through from the first row to the last.
//
// A run ("generation") calls the report's beforePrint handler, then lays the bands out page by page
// into a Document and hands each finished page to the devices at once. The last Document is kept
// (cached), so the viewer pages back and forth without running again.
//
// Page numbers count from 1 over the whole report. Sizes are in millimetres.
#include "platform/report/Band.h"
#include "platform/report/Device.h"
#include "platform/report/PrintSettings.h"

#include <QMarginsF>
#include <memory>

namespace platform::report {

class Report : public ReportBody {
    Q_OBJECT
public:
    using Handler = std::function<void(Report *sender)>;
    enum class DeviceType { Screen, Printer };

    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // Page setup. Defaults: A4 portrait, 12.7 mm margins, one column as wide as the printable area.
    QSizeF paperSize() const { return m_paperSize; }
    void setPaperSize(const QSizeF &mm) { m_paperSize = mm; }
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &mm) { m_margins = mm; }
    // The body is laid out in one column of this width from the left margin.
    int columns() const { return 1; }
    double columnWidth() const;
    void setColumnWidth(double mm) { m_columnWidth = mm; }

    Band *pageHeader() const { return m_pageHeader; }  // every page, at the top; may grow
    Band *pageFooter() const { return m_pageFooter; }  // every page, at the bottom; fixed height

    void setBeforePrint(Handler handler) { m_beforePrint = std::move(handler); }
    const Handler &beforePrint() const { return m_beforePrint; }

    // Settings for the devices and the engine's print dialog.
    QString documentName() const { return m_print.documentName; }
    void setDocumentName(const QString &name) { m_print.documentName = name; }
    // What the PDF tells of itself; may be set while the report runs (before-print), until its end.
    const DocumentProperties &documentProperties() const { return m_documentProperties; }
    void setDocumentProperties(const DocumentProperties &info) { m_documentProperties = info; }
    QString printerName() const { return m_print.printerName; }  // "Default": the system's default printer
    void setPrinterName(const QString &name) { m_print.printerName = name; }
    bool allowPrintToFile() const { return m_print.allowPrintToFile; }
    void setAllowPrintToFile(bool on) { m_print.allowPrintToFile = on; }
    bool allowPrintToArchive() const { return m_print.allowPrintToArchive; }
    void setAllowPrintToArchive(bool on) { m_print.allowPrintToArchive = on; }
    // File names offered by the print dialog; "($MyDocuments)" stands for the user's documents folder.
    QString pdfFileName() const { return m_print.pdfFileName; }
    void setPdfFileName(const QString &name) { m_print.pdfFileName = name; }
    QString archiveFileName() const { return m_print.archiveFileName; }
    void setArchiveFileName(const QString &name) { m_print.archiveFileName = name; }
    QString spreadsheetFileName() const { return m_print.spreadsheetFileName; }
    void setSpreadsheetFileName(const QString &name) { m_print.spreadsheetFileName = name; }
    static QString expandFileName(const QString &name);  // replaces ($MyDocuments)

    // A report that can give the data it runs on as a workbook offers it in the print dialog: the
    // writer writes that workbook into the file it is given (absolute path), or throws and leaves no
    // file. Empty (the default): no workbook is offered.
    using SpreadsheetWriter = std::function<void(const QString &fileName)>;
    const SpreadsheetWriter &spreadsheetWriter() const { return m_spreadsheetWriter; }
    void setSpreadsheetWriter(SpreadsheetWriter writer) { m_spreadsheetWriter = std::move(writer); }

    // Preview aids.
    bool cachePages() const { return m_cachePages; }
    void setCachePages(bool on) { m_cachePages = on; }
    bool previewThumbnails() const { return m_previewThumbnails; }
    void setPreviewThumbnails(bool on) { m_previewThumbnails = on; }
    // The outline beside the preview's pages at the start of a preview (it can be shown or hidden
    // there); the document has its outline either way, for the PDF's bookmarks.
    bool previewOutline() const { return m_previewOutline; }
    void setPreviewOutline(bool on) { m_previewOutline = on; }

    // Format of the Date system variable (the process short date format).
    QString shortDateFormat() const { return m_shortDateFormat; }
    void setShortDateFormat(const QString &format) { m_shortDateFormat = format; }

    // Screen: printToDevices() and the widget side's print(Report &) generate into the attached
    // devices (the viewer). Printer: print(Report &) shows the engine's print dialog (printer, PDF file
    // or archive file; page range; a workbook when the report has a spreadsheet writer).
    DeviceType deviceType() const { return m_deviceType; }
    void setDeviceType(DeviceType type) { m_deviceType = type; }

    // Devices that printToDevices() feeds; the report does not own them.
    void addDevice(Device *device);
    void removeDevice(Device *device);
    QList<Device *> devices() const { return m_devices; }

    // Generates the report into the attached devices. Returns false when the run was cancelled.
    // Throws ReportError or whatever a handler throws; the devices are aborted then.
    bool printToDevices();
    // Generates the report into one device, only the pages of `range` (the run stops after the last).
    // Returns false when cancelled. A range past the report's last page throws ReportError and
    // leaves no output.
    bool generate(Device &device, PageRange range = {});

    // Asks a run under way to stop after the band it is laying out (the viewer was closed).
    void cancel() { m_cancelRequested = true; }
    bool isGenerating() const { return m_generating; }
    bool cancelRequested() const { return m_cancelRequested; }

    // The pages of the last run (complete or not); null before the first run or without cachePages.
    std::shared_ptr<const Document> document() const { return m_document; }
    // The document a run under way is filling (devices that keep the pages, like the viewer, hold on
    // to it from begin()); null outside a run.
    std::shared_ptr<const Document> documentInProgress() const { return m_running; }

private:
    bool run(QList<Device *> devices, PageRange range, bool attachedDevices);  // a copy: devices may detach

    QSizeF m_paperSize{210, 297};
    QMarginsF m_margins{12.7, 12.7, 12.7, 12.7};
    double m_columnWidth = 0;  // 0: the printable width
    Band *m_pageHeader;
    Band *m_pageFooter;
    Handler m_beforePrint;
    DocumentProperties m_documentProperties;
    PrintSettings m_print;
    SpreadsheetWriter m_spreadsheetWriter;
    bool m_cachePages = true;
    bool m_previewThumbnails = true;
    bool m_previewOutline = false;
    QString m_shortDateFormat = QStringLiteral("dd/MM/yyyy");
    DeviceType m_deviceType = DeviceType::Screen;
    QList<Device *> m_devices;
    bool m_generating = false;
    bool m_cancelRequested = false;
    std::shared_ptr<const Document> m_document;
    std::shared_ptr<Document> m_running;
};

}  // namespace platform::report
