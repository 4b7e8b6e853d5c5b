#pragma once
// Widgets the two search dialogs build alike: the white toolbar strip with its buttons, and the grid's
// row indicator (a triangle on the current row, as a data grid shows it).
#include <QHeaderView>
#include <QIcon>

class QFrame;
class QToolBar;
class QToolButton;
class QTableView;

namespace search {

// The white strip across the top of a dialog, 37 px high, holding one tool bar.
QFrame *toolbarStrip(QWidget *parent, QToolBar **toolBar);
// A flat speed button, 26 px high and at least 65 wide, on the tool bar; returns the button, and its tool-bar action (which
// shows and hides it) in `action` when asked.
QToolButton *speedButton(QToolBar *toolBar, const QString &name, const QString &caption, const QIcon &icon,
                         QAction **action = nullptr);

// The vertical header of a grid: no numbers, a triangle beside the current row.
class RowIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowIndicatorHeader(QTableView *view);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    QTableView *m_view;
};

// Gives a grid the library's look: the row indicator, whole-row selection of one row, the selected
// row in white on navy (also when the grid does not have the focus), bold titles.
void styleGrid(QTableView *grid);

}  // namespace search
