#pragma once
// Sends pages to a printer (QPrinter), painted with the same routine as the screen and the PDF.
//
// A printer that is one of the system's queues gets the report as one job, sent to the print server
// only after the last page (end()): a run that fails or is cancelled sends nothing, so no report is
// ever printed in part. (Qt's own print engine would send what it has when painting stops, and says
// nothing when the server refuses a job.) A printer that writes a file writes it as it goes.
#include "platform/report/Device.h"

#include <memory>

class QPainter;
class QPrinter;
class QTemporaryFile;

namespace platform::report {

class PagePainter;

class PrinterDevice : public Device {
public:
    // The printer is not owned; it must outlive the run. Its page layout is set to the document's
    // paper, full page, so that positions are measured from the paper's edge.
    explicit PrinterDevice(QPrinter *printer);
    ~PrinterDevice() override;

    void begin(const Document &document) override;
    void addPage(const Document &document, int index) override;
    void end(const Document &document) override;
    void abort() noexcept override;

    // The print server's number of the job that end() sent; 0 before, and for a printer that writes a file.
    int jobId() const { return m_jobId; }

private:
    bool toQueue() const;

    QPrinter *m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PagePainter> m_pagePainter;
    std::unique_ptr<QTemporaryFile> m_job;  // the job's print file until end() sends it
    bool m_firstPage = true;
    int m_jobId = 0;
};

}  // namespace platform::report
