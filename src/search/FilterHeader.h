#pragma once
// The column titles of the multi-selection grid, with a filter button at the right of each title:
// the button drops a list of the column's distinct values, "(Todos)" first, and the choice narrows
// the rows shown (PesquisaGridModel's column filters). A click elsewhere on a title sorts as before.
#include <QHeaderView>

namespace search {

class PesquisaGridModel;

class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent = nullptr);

    // The filter button of a title, in the header viewport's coordinates; invalid when the column has
    // no filter or is hidden.
    QRect filterButtonRect(int logicalIndex) const;
    // Drops the list of the column's values under its title.
    void showFilter(int logicalIndex);

    static QString allEntry() { return QStringLiteral("(Todos)"); }
    static QString emptyEntry() { return QStringLiteral("(Vazios)"); }

signals:
    // A value was chosen in a column's list (the filter is set by then).
    void filterChosen(int logicalIndex);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    PesquisaGridModel *gridModel() const;
    QRect buttonIn(const QRect &section, int logicalIndex) const;
    int buttonAt(const QPoint &pos) const;

    bool m_pressOnButton = false;
};

}  // namespace search
