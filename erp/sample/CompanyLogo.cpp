/*
 * Paints a small emblem from a colour and a variant number, and encodes an image in memory under a
 * named format. The two functions don't call each other: a caller draws first, then passes the
 * image on with the format it wants.
 */
#include "erp/sample/CompanyLogo.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace erp::sample {

QImage drawCompanyLogo(const QColor &color, int variant)
{
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(color, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(6, 6, 228, 108), 18, 18);

    // A stylised steer's head: horns, face and muzzle.
    QPainterPath horns;
    horns.moveTo(40, 30);
    horns.cubicTo(55, 60, 75, 62, 92, 52);
    horns.lineTo(148, 52);
    horns.cubicTo(165, 62, 185, 60, 200, 30);
    horns.cubicTo(190, 70, 165, 74, 150, 66);
    horns.lineTo(90, 66);
    horns.cubicTo(75, 74, 50, 70, 40, 30);
    painter.setPen(Qt::NoPen);
    // The horns are darker than the face, which is painted later and covers their middle part.
    painter.setBrush(color.darker(130));
    painter.drawPath(horns);

    QPainterPath face;
    face.moveTo(92, 56);
    face.lineTo(148, 56);
    face.lineTo(136, 100);
    face.quadTo(120, 110, 104, 100);
    face.closeSubpath();
    painter.setBrush(color);
    painter.drawPath(face);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(110, 92), 4, 4);
    painter.drawEllipse(QPointF(130, 92), 4, 4);

    // Stripes tell the plants of one group apart.
    painter.setBrush(color.lighter(140));
    // Variants 0 to 3 draw one to four stripes and then the count repeats: variant 5 draws two.
    for (int i = 0; i <= variant % 4; ++i)
        painter.drawRect(QRectF(24 + i * 12, 84, 8, 18));
    painter.end();
    return image;
}

QByteArray encodeImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared before it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace erp::sample
