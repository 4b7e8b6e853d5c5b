/*
 * Paints the toolbar icons from simple shapes. glyph() collects one picture at three sizes;
 * render() scales the painter for each, so draw() and its helpers work in the same 16 by 16
 * coordinates whatever the size. Pen and brush carry over from one shape to the next, so a new
 * shape must set what it needs, and later shapes cover earlier ones.
 */
#include "platform/ui/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace platform::ui {

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kGlass(170, 210, 240);
const QColor kGreen(30, 140, 40);
const QColor kRed(200, 30, 30);
const QColor kNavy(0, 0, 128);

void drawMagnifier(QPainter &p, QPointF centre, qreal radius)
{
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(kGlass);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    // 0.7 of the radius on both axes lies on the rim at 45 degrees. With centre 6.5 and radius 4.5
    // the handle runs from 9.65 to 13.7, and its round cap ends at 15, inside the grid.
    const QPointF from = centre + QPointF(radius * 0.7, radius * 0.7);
    p.drawLine(from, from + QPointF(radius * 0.9, radius * 0.9));
}

void drawBox(QPainter &p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
}

void drawTick(QPainter &p, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the open path would be filled with the brush drawBox() leaves behind.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(4, 8.5);
    tick.lineTo(7, 11.5);
    tick.lineTo(12.5, 4.5);
    p.drawPath(tick);
}

// Draws one glyph on a 16 x 16 grid.
void draw(QPainter &p, Glyph kind)
{
    switch (kind) {
    case Glyph::Preview:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        // A pen 1 wide centred on 1.5 covers 1 to 2, a whole pixel at size 16, so the edges stay
        // sharp under antialiasing.
        p.drawRect(QRectF(1.5, 0.5, 10, 13));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        for (int y = 3; y <= 6; y += 3) p.drawLine(QPointF(3.5, y + 0.5), QPointF(9.5, y + 0.5));
        drawMagnifier(p, QPointF(9.5, 9.5), 3.2);
        break;
    case Glyph::Print:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(190, 190, 190));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(kPaper);
        // The lower sheet is drawn after the body so that it lies over its bottom edge.
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(QPen(kGreen, 1));
        p.drawPoint(QPointF(12.5, 8.5));
        break;
    case Glyph::Exit:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(QRectF(1.5, 1.5, 8, 13));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(7.5, 8.5), 0.8, 0.8);
        p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The shaft and both strokes of the head end at the same tip, (14.5, 8).
        p.drawLine(QPointF(8.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
        break;
    case Glyph::Ok:
        drawTick(p, kGreen, 2.6);
        break;
    case Glyph::Cancel:
        p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case Glyph::Search:
        drawMagnifier(p, QPointF(6.5, 6.5), 4.5);
        break;
    case Glyph::CheckAll:
        drawBox(p);
        drawTick(p, kNavy, 2);
        break;
    case Glyph::CheckNone:
        drawBox(p);
        break;
    // The braces give the path its own scope; without them the later case labels would jump past
    // its initialisation, which does not compile.
    case Glyph::CheckInvert: {
        drawBox(p);
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        QPainterPath half;
        // The triangle below the diagonal, its corners just inside the outline at 2.5 and 13.5.
        half.moveTo(3, 13);
        half.lineTo(13, 3);
        half.lineTo(13, 13);
        half.closeSubpath();
        p.drawPath(half);
        break;
    }
    case Glyph::Calendar:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(kRed);
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // The last mark ends at 13.5 both ways, clear of the frame at 14.5.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) p.drawRect(QRectF(3 + col * 3, 7 + row * 2.5, 1.5, 1.5));
        break;
    case Glyph::Outline:
        p.setPen(Qt::NoPen);
        for (int row = 0; row < 4; ++row) {
            const double indent = (row == 1 || row == 2) ? 4 : 0;
            p.setBrush(kNavy);
            p.drawRect(QRectF(1.5 + indent, 2 + row * 3.5, 2, 2));
            p.setBrush(kInk);
            // The width shrinks by the indent, so every line ends at 14.5.
            p.drawRect(QRectF(5 + indent, 2.5 + row * 3.5, 9.5 - indent, 1));
        }
        break;
    }
}

QPixmap render(Glyph kind, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Divided as floating point: size 24 gives 1.5, where whole numbers would give 1.
    p.scale(size / 16.0, size / 16.0);
    draw(p, kind);
    return pixmap;
}

}  // namespace

QIcon glyph(Glyph kind)
{
    QIcon icon;
    for (int size : {16, 24, 32}) icon.addPixmap(render(kind, size));
    return icon;
}

}  // namespace platform::ui
