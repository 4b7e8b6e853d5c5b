#pragma once
// The one routine that paints a generated page, on any QPainter: the viewer's widget, a printer,
// a PDF writer, a thumbnail.
#include "platform/report/PageModel.h"

#include <QFont>

class QPainter;

namespace platform::report {

class PagePainter {
public:
    explicit PagePainter(const Document &document) : m_document(document) {}

    // Paints page `index` (0-based) with the paper's top-left corner at `origin` (painter
    // coordinates) and `scale` painter units per millimetre. Texts are drawn at the positions layout
    // gave them; fonts are sized for the painter's device resolution.
    void paint(QPainter &painter, int index, const QPointF &origin, double scale);

private:
    const QFont &font(int index, double pointScale);

    const Document &m_document;
    QList<QFont> m_fonts;
    double m_pointScale = 0;
};

}  // namespace platform::report
