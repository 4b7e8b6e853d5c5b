/*
 * Draws a table header whose titles carry a funnel button, and drops a popup list of the column's
 * values from it. Painting and mouse hit tests take the button from the same geometry helper, so
 * the spot that is drawn is the spot that reacts. A press on the button opens the list and keeps
 * the following moves and release from the base class. A choice closes the popup, sets the filter
 * in the PesquisaGridModel and then emits filterChosen. The filters themselves live in the model;
 * the header stores nothing but the flag for a press on the button.
 */
#include "search/FilterHeader.h"

#include "search/PesquisaGridModel.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>

namespace search {

namespace {

constexpr int kButton = 13;  // the square of the filter button
constexpr int kButtonMargin = 2;
constexpr int kVisibleEntries = 12;

// The drop-down list of a column's values. It closes on a choice, on Esc, or on a click outside it.
class ColumnFilterList : public QListWidget {
public:
    explicit ColumnFilterList(QWidget *parent) : QListWidget(parent)
    {
        setObjectName(QStringLiteral("filtroColuna"));
        // A popup window closes by itself when the user clicks outside it.
        setWindowFlags(Qt::Popup);
        // Closing also frees the list, so showFilter() builds a new one for each opening. Qt
        // defers the deletion to the event loop, which lets a handler that has just closed the
        // list return normally.
        setAttribute(Qt::WA_DeleteOnClose);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

// A funnel: outlined while the column shows every row, filled in navy while it is filtered.
void paintFunnel(QPainter *painter, const QRectF &box, bool filtered, const QColor &ink)
{
    // The uneven insets leave a funnel 8 pixels wide and 7.5 high in a 13-pixel box.
    const QRectF r = box.adjusted(2.5, 3, -2.5, -2.5);
    QPainterPath funnel;
    funnel.moveTo(r.left(), r.top());
    funnel.lineTo(r.right(), r.top());
    // Halfway down, the cone meets a stem 2 pixels wide, whose left side ends one pixel higher to
    // give a slanted tip.
    funnel.lineTo(r.center().x() + 1, r.top() + r.height() * 0.5);
    funnel.lineTo(r.center().x() + 1, r.bottom());
    funnel.lineTo(r.center().x() - 1, r.bottom() - 1);
    funnel.lineTo(r.center().x() - 1, r.top() + r.height() * 0.5);
    funnel.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor navy(10, 36, 106);
    painter->setPen(QPen(filtered ? navy : ink, 1));
    painter->setBrush(filtered ? QBrush(navy) : Qt::NoBrush);
    painter->drawPath(funnel);
    painter->restore();
}

}  // namespace

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header created on its own does not react to clicks, unlike the one a table view makes for
    // itself; without this a click on a title would not sort.
    setSectionsClickable(true);
}

// Null when the header has no model or one of another type, so callers test the result before
// using it.
PesquisaGridModel *FilterHeader::gridModel() const { return qobject_cast<PesquisaGridModel *>(model()); }

QRect FilterHeader::buttonIn(const QRect &section, int logicalIndex) const
{
    const PesquisaGridModel *grid = gridModel();
    // Below 26 pixels the title gets the whole width and there is no button. The empty rectangle
    // returned here means "no button" to painting and contains no point for the hit test.
    if (!grid || !grid->isFilterable(logicalIndex) || section.width() < 2 * kButton) return {};
    // QRect::right() is the last pixel inside, hence the + 1. In a section covering 0 to 99 the
    // button covers 85 to 97 and leaves pixels 98 and 99 as margin.
    return QRect(section.right() - kButtonMargin - kButton + 1, section.center().y() - kButton / 2, kButton, kButton);
}

QRect FilterHeader::filterButtonRect(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex)) return {};
    // The viewport position already includes horizontal scrolling, so the rectangle can be
    // compared directly with mouse positions.
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), viewport()->height());
    return buttonIn(section, logicalIndex);
}

// Returns the logical index of the column whose button lies under pos, or -1 on the rest of a
// title and outside the sections.
int FilterHeader::buttonAt(const QPoint &pos) const
{
    const int section = logicalIndexAt(pos);
    return section >= 0 && filterButtonRect(section).contains(pos) ? section : -1;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QRect button = buttonIn(rect, logicalIndex);
    if (button.isNull()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section as the style draws it, its title (and sort arrow) in the room left of the button.
    QStyleOptionHeader option;
    // The first call fills in the state of the whole header, the second what belongs to this
    // section (text, position, sort mark); the rectangle is set after both.
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    QStyleOptionHeader label = option;
    // The label loses 17 pixels at the right: the 13-pixel button and a margin of 2 on each side.
    label.rect = rect.adjusted(0, 0, -(kButton + 2 * kButtonMargin), 0);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    // Drawing section and label separately leaves the sort arrow out, so it is added here. Its
    // place is computed from the shortened label, which keeps it clear of the button.
    if (option.sortIndicator != QStyleOptionHeader::None) {
        QStyleOptionHeader arrow = label;
        arrow.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &label, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    }
    painter->restore();
    const PesquisaGridModel *grid = gridModel();
    // Painted last, so that the section's background does not cover it.
    paintFunnel(painter, button, grid && grid->columnFilter(logicalIndex).has_value(),
                palette().color(QPalette::ButtonText));
}

QSize FilterHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const PesquisaGridModel *grid = gridModel();
    // Adds the same 17 pixels that paintSection() takes from the label, so a column sized to its
    // title does not cut the text.
    if (grid && grid->isFilterable(logicalIndex)) size.rwidth() += kButton + 2 * kButtonMargin;
    return size;
}

void FilterHeader::mousePressEvent(QMouseEvent *event)
{
    // Other mouse buttons count as a press outside the filter button and go to the base class.
    const int section = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    if (section < 0) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    m_pressOnButton = true;  // the press opens the list; it neither sorts nor resizes
    event->accept();
    showFilter(section);
}

void FilterHeader::mouseMoveEvent(QMouseEvent *event)
{
    // The base class never saw this press, so the moves that follow it are withheld too.
    if (m_pressOnButton) return;
    QHeaderView::mouseMoveEvent(event);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends the swallowed press; from here on moves and releases reach the base class again.
    if (m_pressOnButton) {
        m_pressOnButton = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void FilterHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt reports the second of two quick presses as a double click. On the button it is handled as
    // another press, not passed on as a double click on the title.
    if (buttonAt(event->position().toPoint()) >= 0) {
        mousePressEvent(event);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void FilterHeader::showFilter(int logicalIndex)
{
    PesquisaGridModel *grid = gridModel();
    if (!grid || !grid->isFilterable(logicalIndex)) return;
    auto *list = new ColumnFilterList(this);
    list->setFont(parentWidget() ? parentWidget()->font() : font());  // the grid's font, not the bold titles
    const std::optional<QString> current = grid->columnFilter(logicalIndex);
    auto *all = new QListWidgetItem(allEntry(), list);
    list->setCurrentItem(all);
    for (const QString &value : grid->distinctValues(logicalIndex)) {
        auto *item = new QListWidgetItem(value.isEmpty() ? emptyEntry() : value, list);
        // The raw text is stored because the caption differs for empty cells: "(Vazios)" is shown
        // while "" is what the filter must compare.
        item->setData(Qt::UserRole, value);
        if (current && *current == value) list->setCurrentItem(item);
    }
    // Added at the end, so that the list still shows which filter is in force.
    if (current && list->currentItem() == all) {  // the chosen value is no longer among the rows
        auto *item = new QListWidgetItem(current->isEmpty() ? emptyEntry() : *current, list);
        item->setData(Qt::UserRole, *current);
        list->setCurrentItem(item);
    }

    auto choose = [this, list, grid, logicalIndex, all](QListWidgetItem *item) {
        if (!item || !list->isVisible()) return;  // a click and its activation: the first one counts
        // Taken before the list closes, since the item belongs to it. No value removes the filter,
        // whereas an empty string keeps the empty cells.
        const std::optional<QString> value =
            item == all ? std::nullopt : std::optional<QString>(item->data(Qt::UserRole).toString());
        list->close();
        grid->setColumnFilter(logicalIndex, value);
        emit filterChosen(logicalIndex);
    };
    connect(list, &QListWidget::itemClicked, this, choose);
    connect(list, &QListWidget::itemActivated, this, choose);

    // Under the title, at least as wide as the column, as tall as a dozen entries.
    const int rows = std::min<int>(list->count(), kVisibleEntries);
    const int frame = 2 * list->frameWidth();
    // Room for a vertical scroll bar is counted even when the list is short enough not to need
    // one.
    const int width = std::max(sectionSize(logicalIndex),
                               list->sizeHintForColumn(0) + frame + list->verticalScrollBar()->sizeHint().width() + 8);
    // Five entries give five rows; forty give twelve and the rest is reached by scrolling.
    const int height = rows * list->sizeHintForRow(0) + frame;
    QPoint at = viewport()->mapToGlobal(QPoint(sectionViewportPosition(logicalIndex), viewport()->height()));
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // std::clamp needs its lower bound not to exceed the upper one. The inner maximum ensures
        // that for a list wider than the screen, which then starts at the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width)));
        // Without enough room below, the list moves up by its own height and the header's, so it
        // ends where the titles begin, but it never starts above the screen's top.
        if (at.y() + height > room.bottom()) at.setY(std::max(room.top(), at.y() - viewport()->height() - height));
    }
    list->setGeometry(QRect(at, QSize(width, height)));
    list->show();
    list->scrollToItem(list->currentItem());
    list->setFocus(Qt::PopupFocusReason);
}

}  // namespace search
