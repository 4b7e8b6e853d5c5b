/*
 * Creates the widgets of a search dialog: the toolbar strip with its buttons, the search fields,
 * the letter-case choices and the look of the result grid. The functions create, name and preset
 * widgets and hand them back as pointers, leaving all signal connections to the caller.
 * toolbarStrip() comes first, as it supplies the toolbar that searchToolButtons() fills.
 * styleGrid() gives a table a RowIndicatorHeader, which marks the current row with a triangle in
 * place of row numbers.
 */
#include "search/SearchWidgets.h"

#include "platform/ui/Glyphs.h"
#include "platform/ui/ToolButtons.h"
#include "search/SearchStatement.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

// Hands back two widgets: the strip as the result and the toolbar through toolBar, which must not
// be null. Both are freed with their parents.
QFrame *toolbarStrip(QWidget *parent, QToolBar **toolBar)
{
    auto *strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("Panel_ToolBar"));
    strip->setFixedHeight(37);
    // A plain child frame does not fill its background; without this the white set below would not
    // show.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(palette);
    auto *layout = new QVBoxLayout(strip);
    // Of the 37 pixels, 4 are left free above and 2 go to the rule below, which leaves 31 for the
    // toolbar.
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(strip);
    bar->setObjectName(QStringLiteral("ToolBar2"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 2px; }"));
    layout->addWidget(bar);
    auto *rule = new QFrame(strip);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setFixedHeight(2);
    layout->addWidget(rule);
    *toolBar = bar;
    return strip;
}

QToolButton *speedButton(QToolBar *toolBar, const QString &name, const QString &caption, const QIcon &icon,
                         QAction **action)
{
    QToolButton *button = platform::ui::captionButton(toolBar, name, caption, icon);
    // The toolbar wraps the button in an action. To show or hide the button later, that action
    // must be used, not the widget, which is why callers can ask for it.
    QAction *added = toolBar->addWidget(button);
    if (action) *action = added;
    return button;
}

SearchToolButtons searchToolButtons(QToolBar *toolBar)
{
    using platform::ui::Glyph;
    SearchToolButtons b;
    b.ok = speedButton(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), platform::ui::glyph(Glyph::Ok));
    b.cancel = speedButton(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), platform::ui::glyph(Glyph::Cancel));
    toolBar->addSeparator();
    b.find = speedButton(toolBar, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                         platform::ui::glyph(Glyph::Search), &b.findAction);
    b.find->setToolTip(QStringLiteral("Localiza um registro"));
    // Starts disabled; enabling it is up to the caller.
    b.find->setEnabled(false);
    return b;
}

SearchFields searchFields(QWidget *parent)
{
    SearchFields f;
    f.column = new QComboBox(parent);
    f.column->setObjectName(QStringLiteral("ComboBox1"));
    f.column->setToolTip(QStringLiteral("Coluna da pesquisa"));
    f.mode = new QComboBox(parent);
    f.mode->setObjectName(QStringLiteral("ComboBox2"));
    f.mode->setToolTip(QStringLiteral("Modo de comparação"));
    // Filled from the list that predicate() checks against, so the selected text can be passed to
    // it as the mode.
    f.mode->addItems(matchModes());
    f.word = new QLineEdit(parent);
    f.word->setObjectName(QStringLiteral("Word_Search"));
    f.word->setToolTip(QStringLiteral("Texto a localizar"));
    return f;
}

// Radio buttons with the same parent exclude one another, so the three need no button group. Any
// other radio button placed directly in this parent would join them.
CaseButtons caseButtons(QWidget *parent)
{
    CaseButtons c;
    c.upper = new QRadioButton(QStringLiteral("&Maiúsculas"), parent);
    c.upper->setObjectName(QStringLiteral("RadioMaiuscula"));
    c.upper->setChecked(true);
    c.lower = new QRadioButton(QStringLiteral("Mi&núsculas"), parent);
    c.lower->setObjectName(QStringLiteral("RadioMinuscula"));
    c.identical = new QRadioButton(QStringLiteral("&Idêntico"), parent);
    c.identical->setObjectName(QStringLiteral("RadioIdentico"));
    return c;
}

// Rows can be neither resized nor selected from this header; it just indicates.
RowIndicatorHeader::RowIndicatorHeader(QTableView *view) : QHeaderView(Qt::Vertical, view), m_view(view)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
}

QSize RowIndicatorHeader::sectionSizeFromContents(int) const
{
    // The height follows the header's font, with 4 pixels to spare.
    return {12, fontMetrics().height() + 4};
}

void RowIndicatorHeader::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QHeaderView::currentChanged(current, previous);
    // Repaints the whole header, so that the triangle disappears from the old row as well as
    // appearing on the new one.
    viewport()->update();
}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // Keeps the section free of a row number.
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // Without a current row no section gets the triangle.
    if (m_view->currentIndex().isValid() && m_view->currentIndex().row() == logicalIndex) {
        const QPointF c = QRectF(rect).center();
        // Points right, 5 pixels wide and 8 high, around the section's centre.
        const QPolygonF triangle{{c.x() - 2.5, c.y() - 4}, {c.x() + 2.5, c.y()}, {c.x() - 2.5, c.y() + 4}};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawPolygon(triangle);
        painter->restore();
    }
}

void styleGrid(QTableView *grid)
{
    // Installed first, because the later calls on verticalHeader() must reach this header and not
    // the one it replaces.
    auto *indicator = new RowIndicatorHeader(grid);
    grid->setVerticalHeader(indicator);
    grid->verticalHeader()->setFixedWidth(14);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(false);
    grid->setWordWrap(false);
    // Taken from the grid's font at this moment: a font 15 pixels high gives rows of 21. A font
    // set afterwards does not change it.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QPalette palette = grid->palette();
    // The inactive group is set too, so that the selected row keeps its colours when the window is
    // not the active one.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    grid->setPalette(palette);
    // These settings go to the horizontal header present now; one installed after this call would
    // not have them.
    QFont titleFont = grid->horizontalHeader()->font();
    titleFont.setBold(true);
    grid->horizontalHeader()->setFont(titleFont);
    // Whole rows are selected, so highlighting would affect the titles of every column at once.
    grid->horizontalHeader()->setHighlightSections(false);
    // Also more than the 26 pixels below which FilterHeader drops its button, so narrowing a
    // column by hand does not remove it.
    grid->horizontalHeader()->setMinimumSectionSize(30);
}

}  // namespace search
