/*
 * Paints one stored page by mapping its millimetre positions to painter units and drawing the
 * items in list order. The font list is cached between calls for one point scale, while the font
 * and pen last set are tracked within a call to skip repeated changes. The painter's state is
 * saved and restored around the drawing.
 */
#include "platform/report/PagePainter.h"

#include "platform/report/TextMetrics.h"

#include <QPaintDevice>
#include <QPainter>

namespace platform::report {

const QFont &PagePainter::font(int index, double pointScale)
{
    // Cached fonts carry the scaled size, so a new scale, as after a zoom, makes all of them
    // wrong.
    if (pointScale != m_pointScale) {
        m_fonts.clear();
        m_pointScale = pointScale;
    }
    // Fills the cache in document order up to the index, so positions match Document::fonts; the
    // index must be valid there.
    while (m_fonts.size() <= index) {
        const FontSpec &fontSpec = m_document.fonts.at(m_fonts.size());
        m_fonts.append(TextMetrics::qfont(fontSpec, fontSpec.pointSize * pointScale));
    }
    return m_fonts.at(index);
}

void PagePainter::paint(QPainter &painter, int index, const QPointF &origin, double scale)
{
    if (index < 0 || index >= m_document.pageCount()) return;
    // Fetched before the painter is touched, since reading a page back can throw.
    const Page page = m_document.page(index);

    // A font of P points must be P/72 inch tall at this scale, whatever the device's resolution.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    // At 96 dpi and 96 / 25.4 units per mm this gives 1, so a 10 pt font stays 10 pt; twice the
    // scale gives 20 pt.
    const double pointScale = scale * 25.4 / (dpi > 0 ? dpi : 72);

    auto toDevice = [&](const QRectF &mm) {
        return QRectF(origin.x() + mm.left() * scale, origin.y() + mm.top() * scale, mm.width() * scale,
                      mm.height() * scale);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    int currentFont = -1;
    QRgb currentColor = 0;
    bool penSet = false;

    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text: {
            if (item.font >= m_document.fonts.size()) break;
            if (item.font != currentFont) {
                painter.setFont(font(item.font, pointScale));
                currentFont = item.font;
            }
            if (!penSet || item.color != currentColor) {
                painter.setPen(QColor::fromRgba(item.color));
                currentColor = item.color;
                penSet = true;
            }
            const QPointF at(origin.x() + item.origin.x() * scale, origin.y() + item.origin.y() * scale);
            if (item.flags & PageItem::Clip) {
                // The inner save keeps the clip from reaching later items, and intersecting
                // respects a clip the caller set.
                painter.save();
                painter.setClipRect(toDevice(item.rect), Qt::IntersectClip);
                painter.drawText(at, item.text);
                painter.restore();
            } else {
                painter.drawText(at, item.text);
            }
            break;
        }
        case ItemKind::Line: {
            const double width = item.penWidth * scale;
            QPen pen(QColor::fromRgba(item.color), width >= 1 ? width : 0);  // 0: one device pixel
            // Qt's default square cap would lengthen the line by half its width at both ends.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // The line replaced the text pen, so the next text must set its own even if its color
            // is unchanged.
            penSet = false;
            painter.drawLine(QPointF(origin.x() + item.rect.left() * scale, origin.y() + item.rect.top() * scale),
                             QPointF(origin.x() + item.rect.right() * scale, origin.y() + item.rect.bottom() * scale));
            break;
        }
        case ItemKind::Rect:
            painter.fillRect(toDevice(item.rect), QColor::fromRgba(item.color));
            break;
        case ItemKind::Image:
            if (item.image >= 0 && item.image < m_document.images.size())
                painter.drawImage(toDevice(item.rect), m_document.images.at(item.image));
            break;
        }
    }
    painter.restore();
}

}  // namespace platform::report
