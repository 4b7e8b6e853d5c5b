#include "platform/report/PdfDevice.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PdfInfo.h"
#include "platform/report/ReportError.h"
#include "platform/report/SaveFile.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace platform::report {

namespace {
const QString kCreator = QStringLiteral("libr20");
}

PdfDevice::PdfDevice(const QString &fileName) : m_fileName(fileName) {}

PdfDevice::~PdfDevice() { release(); }

void PdfDevice::begin(const Document &document)
{
    release();
    m_file = openSaveFile(m_fileName);
    m_recorder = std::make_unique<TailRecorder>(m_file.get());
    m_writer = std::make_unique<QPdfWriter>(m_recorder.get());
    const QSizeF size = document.pageSize;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    m_writer->setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter), 
                                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    m_writer->setTitle(document.info.title.isEmpty() ? document.title : document.info.title);
    m_writer->setCreator(kCreator);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        release();
        throw ReportError(cannotCreateFileMessage(m_fileName, QStringLiteral("falha ao iniciar o PDF.")));
    }
    m_pagePainter = std::make_unique<PagePainter>(document);
    m_firstPage = true;
    m_pending.clear();
    m_pages.clear();
}

void PdfDevice::addPage(const Document &document, int index)
{
    Q_UNUSED(document);
    if (!m_painter) return;
    m_pages.append(index);
    m_pending.append(index);
    if (m_pending.size() >= PagesPerBatch) paintPending();
}

void PdfDevice::paintPending()
{
    // Pages are painted a few at a time: the writer's buffers are then reused from one page to the
    // next instead of being interleaved with the pages being laid out, which costs more than the
    // painting itself on long reports.
    for (int index : std::as_const(m_pending)) {
        if (!m_firstPage) m_writer->newPage();
        m_firstPage = false;
        m_pagePainter->paint(*m_painter, index, QPointF(0, 0), m_writer->resolution() / 25.4);
    }
    m_pending.clear();
}

void PdfDevice::end(const Document &document)
{
    if (!m_painter) return;
    paintPending();
    m_painter->end();
    // The author, the subject, the date and the outline, which Qt's writer does not write, follow as
    // an update of the file.
    const QList<PdfBookmark> outline = bookmarks(document);
    if (!document.info.author.isEmpty() || !document.info.subject.isEmpty() || !outline.isEmpty()) {
        DocumentProperties info = document.info;
        if (info.title.isEmpty()) info.title = document.title;
        const QByteArray update = pdfUpdate(*m_recorder, info, kCreator, outline);
        if (!update.isEmpty()) m_file->write(update);
    }
    const auto file = std::move(m_file);
    release();
    commitSaveFile(*file, m_fileName);
}

QList<PdfBookmark> PdfDevice::bookmarks(const Document &document) const
{
    // The document's outline on the PDF's pages: a page range leaves out the entries of the pages
    // it does not hold, and an entry whose outer entry went moves out to the level it can have.
    QList<PdfBookmark> outline;
    int level = -1;
    for (const OutlineEntry &entry : document.outline) {
        const auto at = std::lower_bound(m_pages.cbegin(), m_pages.cend(), entry.page);
        if (at == m_pages.cend() || *at != entry.page) continue;
        level = std::min(entry.level, level + 1);
        // A little above the group's first line, in points from the paper's bottom edge.
        const double fromTop = std::max(0.0, entry.y - 2);
        outline.append(PdfBookmark{level, outlineLabel(entry), int(at - m_pages.cbegin()),
                                   (document.pageSize.height() - fromTop) * 72 / 25.4});
    }
    return outline;
}

void PdfDevice::abort() noexcept
{
    if (m_painter && m_painter->isActive()) m_painter->end();
    if (m_file) m_file->cancelWriting();
    release();
}

void PdfDevice::release() noexcept
{
    m_pagePainter.reset();
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_recorder.reset();
    m_file.reset();  // an uncommitted save file removes its temporary file
}

}  // namespace platform::report
