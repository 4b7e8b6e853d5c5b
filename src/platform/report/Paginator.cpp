/*
 * Fills pages from top to bottom with chunks of laid-out content, splitting a chunk where the page
 * runs out. For each chunk, place() loops: findCut() tells where the rest must be cut, emitRange()
 * copies the part that fits onto m_page, and newPage() closes that page and opens the next. m_y is
 * the next free position in the body, whose limits startPage() sets anew for each page, so start()
 * has to come before place() and breakPage(). A closed page is moved into the document first and
 * reported to the generator afterwards.
 */
#include "platform/report/Paginator.h"

#include <algorithm>

namespace platform::report {

namespace {
// Positions are sums of doubles; this tolerance keeps rounding alone from forcing a break or from
// dropping an atom that lies exactly on a cut.
constexpr double Epsilon = 1e-6;
}

Paginator::Paginator(Generator &generator) : m_gen(generator), m_doc(generator.document()) {}

void Paginator::start() { startPage(); }

void Paginator::finish()
{
    if (m_open) finishPage();
}

bool Paginator::atBodyTop() const { return m_y <= m_bodyTop + Epsilon; }

void Paginator::startPage()
{
    Report &report = m_gen.report();
    ++m_pageNumber;
    m_page = Page();
    m_page.items.reserve(m_lastPageItems + 16);  // pages of a report are much alike
    m_open = true;
    const QMarginsF margins = report.margins();
    const double paperHeight = report.paperSize().height();
    Band *footer = report.pageFooter();
    // A hidden footer gives its height back to the body: with paper 297 high, a bottom margin of
    // 10 and a footer of 12 the body ends at 275, or at 287 without the footer.
    m_bodyBottom = paperHeight - margins.bottom() - (footer->isVisible() ? footer->height() : 0);

    Chunk header = m_gen.printPageBand(report.pageHeader());
    emitRange(header, 0, NoCut, margins.top());
    // Measured from the header as laid out, so a header that grew pushes the body down.
    m_bodyTop = margins.top() + header.height;
    m_y = m_bodyTop;
}

void Paginator::finishPage()
{
    Chunk footer = m_gen.printPageBand(m_gen.report().pageFooter());
    emitRange(footer, 0, NoCut, m_bodyBottom);
    m_lastPageItems = int(m_page.items.size());
    if (m_page.items.capacity() - m_page.items.size() > 32) m_page.items.squeeze();  // the model stays lean
    m_doc.addPage(std::move(m_page));
    m_page = Page();
    // Cleared before the calls below, so if one of them throws, finish() does not add the page a
    // second time.
    m_open = false;
    m_gen.pageDone(m_doc.pageCount() - 1);
    m_gen.checkCancel();
}

void Paginator::breakPage()
{
    if (atBodyTop()) return;  // the page holds nothing yet
    finishPage();
    startPage();
}

void Paginator::newPage(const Chunk &chunk, double offset)
{
    finishPage();
    startPage();
    // Items marked to reprint, of band instances that run over this break, print again at the top.
    for (const Reprint &r : chunk.reprints) {
        const PageItem &item = chunk.items.at(r.item);
        // The band must begin above the break and go on below it. With a band from 20 to 90, a
        // break at 60 and an item at 25, the item prints 5 below m_y. m_y itself does not move, so
        // reprints take no room of their own.
        if (r.bandTop < offset - Epsilon && offset < r.bandBottom - Epsilon && item.rect.top() < offset - Epsilon)
            emitItem(item, m_y - r.bandTop);
    }
}

// Returns the chunk position to cut at, or NoCut when the rest fits. With 50 available from offset
// 0 and atoms at 0-20, 20-40 and 40-60, the third overflows and the cut is 40; a keep block from
// 20 to 60 pulls it back to 20.
double Paginator::findCut(const Chunk &chunk, double offset, double available) const
{
    double cut = NoCut;
    for (const Atom &a : chunk.atoms)
        if (a.top >= offset - Epsilon && a.bottom - offset > available + Epsilon) cut = std::min(cut, a.top);
    if (cut == NoCut) return cut;
    const double pageBody = m_bodyBottom - m_bodyTop;
    // A block taller than an empty body is left to split, since moving it to a new page could
    // never make it fit.
    for (const KeepBlock &k : chunk.keeps)
        if (k.top >= offset - Epsilon && k.top < cut && k.bottom - offset > available + Epsilon &&
            k.bottom - k.top <= pageBody + Epsilon)
            cut = std::min(cut, k.top);
    return cut;
}

double Paginator::nextTopAfter(const Chunk &chunk, double offset) const
{
    double next = NoCut;
    for (const Atom &a : chunk.atoms)
        if (a.top > offset + Epsilon) next = std::min(next, a.top);
    return next;
}

void Paginator::place(Chunk &&chunk)
{
    double offset = 0;  // chunk position where the part still to place begins
    for (;;) {
        double cut = findCut(chunk, offset, m_bodyBottom - m_y);
        if (cut == NoCut) {
            emitRange(chunk, offset, NoCut, m_y - offset);
            m_y += chunk.height - offset;
            return;
        }
        // Nothing of the rest fits here. A page already in use is closed and the same offset tried
        // again; on an empty page a slice must be placed regardless, or the loop would never
        // advance.
        if (cut <= offset + Epsilon) {
            if (!atBodyTop()) {
                newPage(chunk, offset);
                continue;
            }
            // Taller than an empty page: place the first slice anyway, cut off at the paper's edge.
            cut = nextTopAfter(chunk, offset);
            if (cut == NoCut) {
                emitRange(chunk, offset, NoCut, m_y - offset);
                m_y += chunk.height - offset;
                return;
            }
        }
        emitRange(chunk, offset, cut, m_y - offset);
        offset = cut;
        newPage(chunk, offset);
    }
}

void Paginator::emitRange(const Chunk &chunk, double from, double to, double dy)
{
    // Half open, so an atom that starts at the cut prints only on the next page. Only its top
    // counts: an atom is never divided.
    auto inRange = [&](double top) { return top >= from - Epsilon && top < to - Epsilon; };
    for (const OutlineMark &m : chunk.marks)
        if (inRange(m.top)) m_doc.outline.append(OutlineEntry{m.level, m.title, m_pageNumber - 1, m.top + dy});
    for (const Atom &a : chunk.atoms) {
        if (!inRange(a.top)) continue;
        for (int i = a.firstItem; i < a.firstItem + a.itemCount; ++i) emitItem(chunk.items.at(i), dy);
    }
}

void Paginator::emitItem(const PageItem &source, double dy)
{
    PageItem item = source;
    item.rect.translate(0, dy);
    item.origin.ry() += dy;
    // The number is known only now, so its text is set and its width measured here, and the origin
    // is worked out again from the rectangle's edges.
    if (item.flags & PageItem::PageNumber) {
        item.text = QString::number(m_pageNumber);
        const FontSpec &font = m_doc.fonts.at(item.font);
        const double w = m_gen.metrics().width(font, item.text);
        if (item.flags & PageItem::AlignRight) item.origin.setX(item.rect.right() - w);
        else if (item.flags & PageItem::AlignCenter) item.origin.setX(item.rect.center().x() - w / 2);
        else item.origin.setX(item.rect.left());
        makeRoomBefore(item, font);
    }
    m_page.items.append(std::move(item));
}

void Paginator::makeRoomBefore(const PageItem &number, const FontSpec &font)
{
    // The number keeps its place whatever its digits; the text on its line just before it (its
    // caption) moves left as far as the number needs, so a clear gap always parts them.
    const double gap = m_gen.metrics().width(font, QStringLiteral(" ")) / 2;
    // Looks for the nearest text to the left on the same baseline, among items already on the
    // page; one emitted after the number is not moved.
    PageItem *caption = nullptr;
    for (PageItem &item : m_page.items) {
        if (item.kind != ItemKind::Text || qAbs(item.origin.y() - number.origin.y()) > 0.1) continue;
        if (item.origin.x() >= number.origin.x()) continue;
        if (!caption || item.origin.x() > caption->origin.x()) caption = &item;
    }
    if (!caption) return;
    const double end = caption->origin.x() + m_gen.metrics().width(m_doc.fonts.at(caption->font), caption->text);
    // A caption starting at 100 and 20 wide, with a gap of 1 and the number at 118, overlaps by 3
    // and moves to 97.
    const double overlap = end + gap - number.origin.x();
    if (overlap <= 0) return;
    caption->origin.rx() -= overlap;
    caption->rect.translate(-overlap, 0);
}

}  // namespace platform::report
