#pragma once
// The viewer's scroll box: one page on a dark background, 30 px of dead space around it, at a zoom
// that fits the page width, the whole page, or a percentage of its real size.
#include "platform/report/PageModel.h"

#include <QAbstractScrollArea>
#include <memory>

namespace platform::report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percentage };
    static constexpr int DeadSpace = 30;
    static constexpr int LineIncrement = 20;

    explicit PageView(QWidget *parent = nullptr);

    void setDocument(std::shared_ptr<const Document> document);
    void setPage(int index);  // 0-based; repaints
    int page() const { return m_page; }

    void setZoom(Zoom zoom, int percentage);
    Zoom zoom() const { return m_zoom; }
    int percentage() const { return m_percentage; }
    double scale() const;  // pixels per mm at the current zoom

    QSize contentSize() const;  // the page and its dead space, in pixels

    void documentChanged();  // pages were added: the first one arrived, or the count changed

    // Marks painted over the page shown (the matches of a search), in mm on the page; `current` is
    // the one painted stronger (-1: none). Cleared when another page is shown.
    void setHighlights(const QList<QRectF> &marks, int current);
    QList<QRectF> highlights() const { return m_highlights; }
    int currentHighlight() const { return m_currentHighlight; }
    // Scrolls so that a rectangle of the page (mm) is in sight.
    void ensureVisible(const QRectF &mm);

signals:
    void pagePainted(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateBars();
    QSizeF pageSize() const;
    QPointF paperOrigin() const;  // where the paper's top-left corner is painted

    std::shared_ptr<const Document> m_document;
    int m_page = -1;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percentage = 100;
    QList<QRectF> m_highlights;
    int m_currentHighlight = -1;
};

}  // namespace platform::report
