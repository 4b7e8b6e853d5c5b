#include "platform/report/ui/PrinterDevice.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"
#include "platform/report/WorkFiles.h"
#include "platform/SystemReason.h"
#include "platform/report/ui/PrintQueue.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

namespace platform::report {

PrinterDevice::PrinterDevice(QPrinter *printer) : m_printer(printer) {}

PrinterDevice::~PrinterDevice() { abort(); }

bool PrinterDevice::toQueue() const
{
    return m_printer->outputFormat() == QPrinter::NativeFormat && m_printer->outputFileName().isEmpty();
}

void PrinterDevice::begin(const Document &document)
{
    m_jobId = 0;
    const bool queue = toQueue();
    if (queue) resolvePrinterName(m_printer->printerName());  // the queue may have gone since it was chosen

    const QSizeF size = document.pageSize;
    const bool landscape = size.width() > size.height();
    const QPageLayout paper(QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter),
                            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                            QPageLayout::Millimeter);
    // A printer that cannot print to the paper's edge refuses margins of 0: it still takes the paper.
    if (!m_printer->setPageLayout(paper)
        && (!m_printer->setPageSize(paper.pageSize()) || !m_printer->setPageOrientation(paper.orientation())))
        throw ReportError(QStringLiteral("A impressora \"%1\" não aceita o papel do relatório (%2).")
                              .arg(m_printer->printerName(), paper.pageSize().name()));
    // After the layout, which brings its own mode: positions count from the paper's corner.
    m_printer->setFullPage(true);
    if (m_printer->docName().isEmpty()) m_printer->setDocName(document.title);

    if (queue) {
        // The print engine writes the job into a file of ours (no ".pdf" suffix: the printer stays the
        // queue's), and end() sends it.
        m_job = std::make_unique<QTemporaryFile>(workFileTemplate(QStringLiteral("impressao")));
        if (!m_job->open()) {
            const QString reason = platform::portugueseReason(m_job->errorString());
            m_job.reset();
            throw ReportError(QStringLiteral("Não foi possível preparar a impressão em \"%1\": %2")
                                  .arg(m_printer->printerName(), reason));
        }
        m_job->close();
        m_printer->setOutputFileName(m_job->fileName());
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        const QString name = queue || m_printer->outputFileName().isEmpty() ? m_printer->printerName() : m_printer->outputFileName();
        abort();
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".").arg(name));
    }
    m_pagePainter = std::make_unique<PagePainter>(document);
    m_firstPage = true;
}

void PrinterDevice::addPage(const Document &document, int index)
{
    Q_UNUSED(document);
    if (!m_painter) return;
    if (!m_firstPage && !m_printer->newPage()) throw ReportError(QStringLiteral("A impressora recusou uma nova página."));
    m_firstPage = false;
    // Full page: painter coordinates start at the paper's corner.
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    m_pagePainter->paint(*m_painter, index, paper.topLeft() - page.topLeft(), m_printer->resolution() / 25.4);
}

void PrinterDevice::end(const Document &document)
{
    Q_UNUSED(document);
    m_pagePainter.reset();
    if (m_painter && m_painter->isActive() && !m_painter->end())
        throw ReportError(QStringLiteral("A impressão não pôde ser concluída."));
    m_painter.reset();
    if (!m_job) return;
    const std::unique_ptr<QTemporaryFile> job = std::move(m_job);  // removed once sent, or refused
    m_printer->setOutputFileName(QString());
    m_jobId = submitPrintFile(*m_printer, job->fileName());
}

void PrinterDevice::abort() noexcept
{
    if (m_painter && m_painter->isActive()) {
        m_printer->abort();
        m_painter->end();
    }
    m_pagePainter.reset();
    m_painter.reset();
    if (m_job) {
        m_job.reset();  // the pages made so far never reach the queue
        m_printer->setOutputFileName(QString());
    }
}

}  // namespace platform::report
