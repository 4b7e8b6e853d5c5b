/*
 * Shows one page of a document, scaled and scrolled, with highlight marks over it. The scale
 * follows from the zoom, the document's page size and the viewport; the content size, scroll
 * ranges, paper position and painting all derive from it. Whatever changes one of these inputs
 * therefore has to go through updateBars(), as setDocument(), setZoom() and resizeEvent() do. Page
 * coordinates are in mm and are turned into pixels when painting or scrolling.
 */
#include "platform/report/ui/PageView.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QPainter>
#include <QScrollBar>

namespace platform::report {

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("pageView"));
    // Always there, so that fitting the page width does not change the room it fits in.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Dark);  // the button-shadow colour
    viewport()->setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(LineIncrement);
    horizontalScrollBar()->setSingleStep(LineIncrement);
}

void PageView::setDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    m_page = m_document && m_document->pageCount() > 0 ? 0 : -1;
    updateBars();
    viewport()->update();
}

void PageView::documentChanged()
{
    // Only moves from "no page" to the first one; a page already shown stays where it is.
    if (m_page < 0 && m_document && m_document->pageCount() > 0) m_page = 0;
    updateBars();
}

void PageView::setPage(int index)
{
    // Returning early keeps the marks when the same page is asked for again. The scroll ranges
    // need no update on a change, because the page size belongs to the document, not to the page.
    // The index is not checked here: paintEvent() draws nothing for one out of range.
    if (m_page == index) return;
    m_page = index;
    m_highlights.clear();
    m_currentHighlight = -1;
    viewport()->update();
}

void PageView::setHighlights(const QList<QRectF> &marks, int current)
{
    m_highlights = marks;
    m_currentHighlight = current;
    viewport()->update();
}

QPointF PageView::paperOrigin() const
{
    // With a content 860 px wide (800 of paper and 60 of dead space) in a viewport of 1000, x is
    // 70 + 30 = 100. Vertically the paper is not centred; it starts at the dead space.
    const QSize content = contentSize();
    const QSize room = viewport()->size();
    // Centred when narrower than the box; otherwise scrolled.
    const double x = content.width() <= room.width() ? (room.width() - content.width()) / 2.0 + DeadSpace
                                                     : DeadSpace - horizontalScrollBar()->value();
    return QPointF(x, DeadSpace - verticalScrollBar()->value());
}

void PageView::ensureVisible(const QRectF &mm)
{
    const double s = scale();
    const QSize room = viewport()->size();
    // In content pixels (the page's top-left corner at DeadSpace, DeadSpace), with a margin around.
    const QRectF target(DeadSpace + mm.left() * s - 40, DeadSpace + mm.top() * s - 40, mm.width() * s + 80, mm.height() * s + 80);
    QScrollBar *v = verticalScrollBar();
    // Scrolls no further than needed: in a viewport 600 px high scrolled to 0, a target ending at
    // 900 moves the bar to 300. A target already in sight moves nothing.
    if (target.top() < v->value()) v->setValue(int(target.top()));
    else if (target.bottom() > v->value() + room.height()) v->setValue(int(target.bottom() - room.height()));
    QScrollBar *h = horizontalScrollBar();
    if (h->maximum() > 0) {
        if (target.left() < h->value()) h->setValue(int(target.left()));
        else if (target.right() > h->value() + room.width()) h->setValue(int(target.right() - room.width()));
    }
}

void PageView::setZoom(Zoom zoom, int percentage)
{
    m_zoom = zoom;
    // Kept at 1 or more, so a percentage cannot give a scale of zero.
    m_percentage = std::clamp(percentage, 1, 1000);
    updateBars();
    viewport()->update();
}

QSizeF PageView::pageSize() const { return m_document ? m_document->pageSize : QSizeF(210, 297); }

// In the two fitting modes the result depends on the viewport, which is why a resize recomputes
// the scroll ranges.
double PageView::scale() const
{
    const QSizeF mm = pageSize();
    const QSize room = viewport()->size() - QSize(2 * DeadSpace, 2 * DeadSpace);
    switch (m_zoom) {
    case Zoom::PageWidth:
        // At least one pixel of room is assumed, so a viewport narrower than the dead space does
        // not give a negative scale.
        return std::max(1.0, double(room.width())) / mm.width();
    case Zoom::WholePage:
        // The tighter of the two directions decides. The lower limit here is on the scale itself,
        // 1 px per mm: in a very small viewport the page scrolls instead of shrinking further.
        return std::max(1.0, std::min(room.width() / mm.width(), room.height() / mm.height()));
    case Zoom::Percentage:
        break;
    }
    // 25.4 mm to the inch: at 96 dpi, 100% is about 3.78 px per mm, and a 210 mm page is about 794
    // px wide.
    return m_percentage / 100.0 * logicalDpiX() / 25.4;
}

QSize PageView::contentSize() const
{
    const QSizeF mm = pageSize();
    const double s = scale();
    return QSize(qRound(mm.width() * s) + 2 * DeadSpace, qRound(mm.height() * s) + 2 * DeadSpace);
}

void PageView::updateBars()
{
    const QSize content = contentSize();
    const QSize room = viewport()->size();
    verticalScrollBar()->setPageStep(room.height());
    // A content of 1000 px in a viewport of 600 scrolls from 0 to 400; one that fits has the range
    // 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateBars();
}

void PageView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_document || m_page < 0 || m_page >= m_document->pageCount()) return;
    const double s = scale();
    const QRectF paper(paperOrigin(), QSizeF(m_document->pageSize.width() * s, m_document->pageSize.height() * s));

    QPainter painter(viewport());
    painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
    painter.fillRect(paper, palette().color(QPalette::Base));  // the window colour
    try {
        PagePainter(*m_document).paint(painter, m_page, paper.topLeft(), s);
    } catch (const ReportError &) {
        // Leaving here also skips the marks and pagePainted(), which is emitted only for a page
        // that was really drawn.
        return;  // the page could not be read back from its temporary file: the paper stays blank
    }
    // The marks as a highlighter pen would: multiplied over the ink, so the text stays readable.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (qsizetype i = 0; i < m_highlights.size(); ++i) {
        const QRectF &mm = m_highlights.at(i);
        const QRectF mark(paper.left() + mm.left() * s, paper.top() + mm.top() * s, mm.width() * s, mm.height() * s);
        // One pixel wider on each side, so that the mark does not end right at the edge of the
        // letters.
        painter.fillRect(mark.adjusted(-1, 0, 1, 0), i == m_currentHighlight ? QColor(255, 150, 30) : QColor(255, 240, 80));
    }
    emit pagePainted(m_page);
}

}  // namespace platform::report
