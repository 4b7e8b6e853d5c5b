/*
 * Turns a band with its components into a Chunk of page items in mm, with y counted from the
 * band's top. layoutBand calls layoutComponents, which places the components and returns how far
 * they grew; layoutComponent builds the items of one component and calls layoutComponents again
 * for a region, while a sub-report is run through the generator. Items are added with atoms, the
 * vertical extents they take. Fonts and pictures are entered in the generator's document, and the
 * items keep just their numbers.
 */
#include "platform/report/DisplayFormat.h"
#include "platform/report/Generator.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

constexpr double Epsilon = 1e-6;
constexpr double UnsetBand = -1;  // reprint recorded before its band's height is known

double pointsToMm(double points) { return points * 25.4 / 72.0; }

quint8 alignmentFlags(Qt::Alignment alignment)
{
    // Kept on page-number items, whose text (and so position) is known only on the page.
    if (alignment & Qt::AlignRight) return PageItem::AlignRight;
    if (alignment & Qt::AlignHCenter) return PageItem::AlignCenter;
    return 0;
}

}  // namespace

// m_right has to be set before the components are laid out, because addText cuts auto-sized text
// there. The growth can be negative when a sub-report is shorter than its box, so a band that may
// grow can also shrink, but not below 0.
Chunk BandLayout::layoutBand(Band &band, double x, double width)
{
    m_right = x + width;
    Chunk out;
    const double growth = layoutComponents(band.components(), x, 0, out);
    const double design = band.height();
    out.height = band.mayGrow() ? std::max(0.0, design + growth) : design;
    // An atom that starts above the design height stays whole even if it ends below it. Only atoms
    // are removed; the items stay in the list, so the item numbers held by other atoms and by
    // reprints still hold.
    if (!band.mayGrow()) {
        // A fixed band cuts off what grew below it.
        out.atoms.removeIf([&](const Atom &a) { return a.top >= design - Epsilon && a.itemCount > 0; });
    }
    // The band's own height must fit before any of it is split.
    out.atoms.append(Atom{0, std::min(design, out.height), int(out.items.size()), 0});
    for (Reprint &r : out.reprints) {
        if (r.bandBottom == UnsetBand) {
            r.bandTop = 0;
            r.bandBottom = out.height;
        }
    }
    return out;
}

// Returns the lowest final bottom less the lowest design bottom, not the sum of what grew. With
// design bottoms of 10 and 18, a first component that grows to 15 gives 0, because 18 is still the
// lowest.
double BandLayout::layoutComponents(const QList<Component *> &components, double ox, double oy, Chunk &out)
{
    const int n = int(components.size());
    if (n == 0) return 0;
    QVarLengthArray<double, 32> designBottom(n), finalBottom(n);
    QVarLengthArray<int, 32> target(n);
    bool inOrder = true;  // every shift target comes before the component it moves
    for (int i = 0; i < n; ++i) {
        Component *t = components[i]->shiftRelativeTo();
        // A target outside this list gives -1, so a component moves only with others in the same
        // container.
        target[i] = t ? int(components.indexOf(t)) : -1;
        if (target[i] == i) target[i] = -1;
        if (target[i] > i) inOrder = false;
    }

    auto markReprints = [&](const Component &c, int from, Chunk &chunk) {
        if (!c.reprintOnOverflow()) return;
        for (int k = from; k < int(chunk.items.size()); ++k) chunk.reprints.append(Reprint{k, UnsetBand, UnsetBand});
    };
    // A hidden component adds no items but keeps its design height, so what is placed relative to
    // it does not move up.
    auto place = [&](int i, double shift, Chunk &into) {
        Component &c = *components[i];
        const double top = c.top() + shift;
        designBottom[i] = c.top() + c.height();
        double height = c.height();
        const int from = int(into.items.size());
        if (c.isVisible()) layoutComponent(c, ox + c.left(), oy + top, into, height);
        markReprints(c, from, into);
        finalBottom[i] = top + height;
    };
    // Includes the component's own shift, so shifts add up along a chain: if A grows by 5 and B,
    // moved by A, grows by 2, a component moved by B shifts by 7.
    auto growthOf = [&](int i) { return finalBottom[i] - designBottom[i]; };

    if (inOrder) {
        // The usual case: components laid out straight into the band, in their (painting) order.
        for (int i = 0; i < n; ++i) place(i, target[i] >= 0 ? growthOf(target[i]) : 0, out);
    } else {
        // A component shifted by one that comes after it: lay out in dependency order, each into a
        // piece of its own, then join the pieces in component order so painting order is kept.
        QList<Chunk> pieces(n);
        QVarLengthArray<int, 32> state(n);  // 0 to do, 1 under way, 2 done
        std::fill(state.begin(), state.end(), 0);
        // With A and B each shifted by the other, layOut(A) calls layOut(B), which finds A under
        // way and places B unshifted; A then shifts by B's growth.
        std::function<void(int)> layOut = [&](int i) {
            if (state[i] != 0) return;  // done, or a shift cycle (which then shifts by nothing)
            state[i] = 1;
            double shift = 0;
            if (target[i] >= 0) {
                layOut(target[i]);
                if (state[target[i]] == 2) shift = growthOf(target[i]);
            }
            place(i, shift, pieces[i]);
            state[i] = 2;
        };
        for (int i = 0; i < n; ++i) layOut(i);
        for (int i = 0; i < n; ++i) out.append(std::move(pieces[i]), 0);
    }
    return *std::max_element(finalBottom.cbegin(), finalBottom.cend()) -
           *std::max_element(designBottom.cbegin(), designBottom.cend());
}

void BandLayout::layoutComponent(Component &c, double x, double y, Chunk &piece, double &finalHeight)
{
    const QRectF box(x, y, c.width(), c.height());
    finalHeight = c.height();
    switch (c.kind()) {
    case Component::Kind::Label:
    case Component::Kind::DBText:
    case Component::Kind::DBCalc:
        addText(static_cast<TextComponent &>(c), textOf(c), box, piece);
        break;
    case Component::Kind::SystemVariable: {
        auto &variable = static_cast<SystemVariable &>(c);
        // The number is known only once the band is on a page, so the item carries the PageNumber
        // flag; the text "0" keeps addText from dropping it as empty.
        if (variable.variable() == SystemVariable::Variable::PageNumber)
            addText(variable, QStringLiteral("0"), box, piece, PageItem::PageNumber | alignmentFlags(variable.alignment()));
        else
            addText(variable, m_gen.dateText(), box, piece);
        break;
    }
    case Component::Kind::DBMemo:
        addMemo(static_cast<DBMemo &>(c), textOf(c), box, piece, finalHeight);
        break;
    case Component::Kind::Line: {
        const auto &line = static_cast<Line &>(c);
        const double w = pointsToMm(line.weight());
        QLineF l;
        // Each line is moved inwards by half its width so that the stroke stays inside the box: 1
        // pt is 0.353 mm, so a top line runs 0.176 mm below the edge.
        switch (line.position()) {
        case Line::Position::Top: l = QLineF(box.left(), box.top() + w / 2, box.right(), box.top() + w / 2); break;
        case Line::Position::Bottom: l = QLineF(box.left(), box.bottom() - w / 2, box.right(), box.bottom() - w / 2); break;
        case Line::Position::Left: l = QLineF(box.left() + w / 2, box.top(), box.left() + w / 2, box.bottom()); break;
        case Line::Position::Right: l = QLineF(box.right() - w / 2, box.top(), box.right() - w / 2, box.bottom()); break;
        }
        PageItem item;
        item.kind = ItemKind::Line;
        item.rect = QRectF(l.p1(), l.p2());
        item.penWidth = float(w);
        item.color = line.color().rgba();
        piece.addAtom(box.top(), box.bottom(), std::move(item));
        break;
    }
    case Component::Kind::Shape: {
        PageItem item;
        item.kind = ItemKind::Rect;
        item.rect = box;
        item.color = static_cast<Shape &>(c).brushColor().rgba();
        piece.addAtom(box.top(), box.bottom(), std::move(item));
        break;
    }
    case Component::Kind::Image: {
        const auto &image = static_cast<Image &>(c);
        if (image.isEmpty()) break;  // nothing to show; its box stays empty
        PageItem item;
        item.kind = ItemKind::Image;
        item.rect = box;
        item.image = m_gen.document().imageIndex(image.picture());
        piece.addAtom(box.top(), box.bottom(), std::move(item));
        break;
    }
    case Component::Kind::Region: {
        auto &region = static_cast<Region &>(c);
        // The children go straight into the same piece, with the region's corner as their origin.
        // Their growth counts for the components around the region only when it stretches.
        const double growth = layoutComponents(region.components(), x, y, piece);
        if (region.stretch()) finalHeight = std::max(0.0, c.height() + growth);
        break;
    }
    case Component::Kind::SubReport: {
        // The child gets x directly, while its y positions start at 0 and are moved by the append.
        // Its height replaces the design height: a child of height 0 in a 10 mm box pulls up by 10
        // mm what is shifted relative to it.
        Chunk child = m_gen.runChild(*static_cast<SubReport &>(c).report(), x, c.width());
        finalHeight = child.height;
        piece.append(std::move(child), y);
        break;
    }
    }
}

QString BandLayout::textOf(Component &c)
{
    const QString &dateFormat = m_gen.report().shortDateFormat();
    switch (c.kind()) {
    case Component::Kind::Label:
        return static_cast<Label &>(c).caption();
    case Component::Kind::DBText:
    case Component::Kind::DBMemo: {
        auto &data = static_cast<DataTextComponent &>(c);
        return formatValue(m_gen.fieldValue(data), data.displayFormat(), m_gen.locale(), dateFormat);
    }
    case Component::Kind::DBCalc: {
        auto &calc = static_cast<DBCalc &>(c);
        return formatValue(QVariant(calc.value()), calc.displayFormat(), m_gen.locale(), dateFormat);
    }
    default:
        return {};
    }
}

void BandLayout::addText(const TextComponent &c, const QString &text, const QRectF &box, Chunk &out,
                         quint8 extraFlags)
{
    if (text.isEmpty()) return;
    const FontSpec fontSpec = c.fontSpec();
    TextMetrics &metrics = m_gen.metrics();
    const double w = metrics.width(fontSpec, text);
    QRectF rect = box;
    double x = box.left();
    const Qt::Alignment align = c.alignment();
    // Text wider than the box sticks out on the left: in a box from 10 to 40, a width of 35 starts
    // at 5.
    if (align & Qt::AlignRight) x = box.right() - w;
    else if (align & Qt::AlignHCenter) x = box.center().x() - w / 2;
    bool clip = w > box.width() + 0.01;
    if (c.autoSize()) {
        // The box follows the text, but no further than the band's right edge: there it is cut, as a
        // fixed box cuts its text, rather than printed past the margin.
        rect = QRectF(x, box.top(), w, box.height());
        clip = m_right > 0 && rect.right() > m_right + 0.01;
        if (clip) rect.setRight(std::max(rect.left(), m_right));
    }

    PageItem item;
    item.kind = ItemKind::Text;
    item.flags = extraFlags;
    if (clip) item.flags |= PageItem::Clip;
    item.font = quint16(m_gen.document().fontIndex(fontSpec));
    item.color = c.color().rgba();
    item.rect = rect;
    item.origin = QPointF(x, box.top() + metrics.ascent(fontSpec));
    item.text = text;
    out.addAtom(box.top(), box.bottom(), std::move(item));
}

void BandLayout::addMemo(const DBMemo &memo, const QString &text, const QRectF &box, Chunk &out, double &finalHeight)
{
    const FontSpec fontSpec = memo.fontSpec();
    TextMetrics &metrics = m_gen.metrics();
    QStringList lines = metrics.wrap(fontSpec, text, box.width());
    const double spacing = metrics.lineSpacing(fontSpec);
    if (memo.stretch()) {
        // Five lines of 4 mm in a 12 mm box give 20; two lines keep the 12.
        finalHeight = std::max(box.height(), lines.size() * spacing);
    } else {
        // Whole lines only, but at least one: 10 mm holds two lines of 4 mm. The small addend
        // keeps a quotient such as 2.9999999 from losing a line to rounding.
        const qsizetype fit = std::max<qsizetype>(1, qsizetype(std::floor(box.height() / spacing + 1e-6)));
        if (lines.size() > fit) lines.resize(fit);
    }
    const quint16 font = quint16(m_gen.document().fontIndex(fontSpec));
    const double ascent = metrics.ascent(fontSpec);
    const Qt::Alignment align = memo.alignment();
    double top = box.top();
    for (const QString &line : std::as_const(lines)) {
        if (!line.isEmpty()) {
            const double w = metrics.width(fontSpec, line);
            double x = box.left();
            if (align & Qt::AlignRight) x = box.right() - w;
            else if (align & Qt::AlignHCenter) x = box.center().x() - w / 2;
            PageItem item;
            item.kind = ItemKind::Text;
            item.flags = w > box.width() + 0.01 ? PageItem::Clip : 0;
            item.font = font;
            item.color = memo.color().rgba();
            item.rect = QRectF(box.left(), top, box.width(), spacing);
            item.origin = QPointF(x, top + ascent);
            item.text = line;
            out.addAtom(top, top + spacing, std::move(item));
        } else {
            // An atom without an item keeps the room of a blank line.
            out.addAtom(top, top + spacing);
        }
        top += spacing;
    }
}

}  // namespace platform::report
