#pragma once
// Sends pages to a printer (QPrinter), painted with the same routine as the screen and the PDF.
#include "platform/report/Device.h"

#include <memory>

class QPainter;
class QPrinter;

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

private:
    QPrinter *m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PagePainter> m_pagePainter;
    bool m_firstPage = true;
};

}  // namespace platform::report
