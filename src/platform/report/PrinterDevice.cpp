/*
 * Paints a document's pages on a QPrinter as they are delivered, one printed page for each
 * addPage(). begin() sets the paper and starts the painter, and end() or abort() closes it;
 * m_painter is null outside a run, which makes addPage() do nothing then. The destructor calls
 * abort(), so a run left open is cancelled, while one that ended normally has no painter left to
 * stop.
 */
#include "platform/report/PrinterDevice.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace platform::report {

PrinterDevice::PrinterDevice(QPrinter *printer) : m_printer(printer) {}

PrinterDevice::~PrinterDevice() { abort(); }

void PrinterDevice::begin(const Document &document)
{
    const QSizeF size = document.pageSize;
    const bool landscape = size.width() > size.height();
    m_printer->setFullPage(true);
    // The size is given upright and the orientation turns it: a 297 x 210 page goes in as 210 x
    // 297 landscape.
    m_printer->setPageLayout(QPageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // A name already set on the printer wins over the document's title.
    if (m_printer->docName().isEmpty()) m_printer->setDocName(document.title);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        const QString name = m_printer->outputFileName().isEmpty() ? m_printer->printerName() : m_printer->outputFileName();
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".").arg(name));
    }
    m_pagePainter = std::make_unique<PagePainter>(document);
    m_firstPage = true;
}

void PrinterDevice::addPage(const Document &document, int index)
{
    Q_UNUSED(document);
    if (!m_painter) return;
    // Starting the painter has opened the first page already, so a new one is asked for only from
    // the second on; otherwise the job would begin with a blank sheet.
    if (!m_firstPage && !m_printer->newPage()) throw ReportError(QStringLiteral("A impressora recusou uma nova página."));
    m_firstPage = false;
    // Full page: painter coordinates start at the paper's corner.
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    // Positions are in millimetres, so the scale is pixels per millimetre: about 23.6 at 600 dpi.
    m_pagePainter->paint(*m_painter, index, paper.topLeft() - page.topLeft(), m_printer->resolution() / 25.4);
}

void PrinterDevice::end(const Document &document)
{
    Q_UNUSED(document);
    m_pagePainter.reset();
    if (m_painter && m_painter->isActive() && !m_painter->end())
        throw ReportError(QStringLiteral("A impressão não pôde ser concluída."));
    m_painter.reset();
}

void PrinterDevice::abort() noexcept
{
    if (m_painter && m_painter->isActive()) {
        // Comes before the painter ends, since ending it first would complete the job instead of
        // dropping it.
        m_printer->abort();
        m_painter->end();
    }
    m_pagePainter.reset();
    m_painter.reset();
}

}  // namespace platform::report
