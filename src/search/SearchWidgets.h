#pragma once
// Widgets the two search dialogs build alike: the white toolbar strip with its buttons, and the grid's
// row indicator (a triangle on the current row, as a data grid shows it).
#include <QHeaderView>
#include <QIcon>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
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

// The buttons of a search dialog's tool bar: OK, Cancela, a separator and Localizar (disabled until the
// dialog allows a search; `findAction` shows and hides it).
struct SearchToolButtons {
    QToolButton *ok = nullptr, *cancel = nullptr, *find = nullptr;
    QAction *findAction = nullptr;
};
SearchToolButtons searchToolButtons(QToolBar *toolBar);

// The search fields of a dialog: the column, the comparison mode (matchModes()) and the text. Each
// dialog lays them out its way.
struct SearchFields {
    QComboBox *column = nullptr, *mode = nullptr;
    QLineEdit *word = nullptr;
};
SearchFields searchFields(QWidget *parent);

// The letter case of the search: capitals (ticked), small letters, as typed.
struct CaseButtons {
    QRadioButton *upper = nullptr, *lower = nullptr, *identical = nullptr;
};
CaseButtons caseButtons(QWidget *parent);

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
