/*
 * Fills a tree with the document's outline and keeps it in step with the pages. setDocument()
 * starts from an empty tree; pagesAdded() then continues from the last entry shown, relying on
 * entries being in page order. An item stores its entry's index, which choose() uses to look up
 * the position to emit.
 */
#include "platform/report/ui/OutlineList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace platform::report {

namespace {
constexpr int EntryRole = Qt::UserRole;
}

OutlineList::OutlineList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("outline"));
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Índice")});
    header()->setSectionsClickable(false);
    setUniformRowHeights(true);  // a year of orders stays quick to scroll
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFixedWidth(190);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { choose(item); });
}

void OutlineList::setDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    // clear() deletes the items, so both lists of pointers must be emptied before pagesAdded()
    // uses them.
    clear();
    m_items.clear();
    m_open.clear();
    pagesAdded();
}

void OutlineList::pagesAdded()
{
    if (!m_document) return;
    const QList<OutlineEntry> &outline = m_document->outline;
    const int pages = m_document->pageCount();
    QList<QTreeWidgetItem *> tops;
    // Stops at the first entry whose page is not made yet: with 3 pages and entries on pages 0, 2
    // and 3, the third waits for a later call.
    for (qsizetype i = m_items.size(); i < outline.size() && outline.at(i).page < pages; ++i) {
        const OutlineEntry &entry = outline.at(i);
        // An entry goes at most one level below the open ones. With A and B open, an entry of
        // level 1 drops B and goes under A; a level 3 would go under B as level 2.
        const int level = std::min<int>(entry.level, int(m_open.size()));
        m_open.resize(level);
        auto *item = m_open.isEmpty() ? new QTreeWidgetItem : new QTreeWidgetItem(m_open.constLast());
        item->setText(0, outlineLabel(entry));
        item->setData(0, EntryRole, int(i));
        if (m_open.isEmpty()) tops.append(item);
        m_open.append(item);
        m_items.append(item);
    }
    addTopLevelItems(tops);
}

void OutlineList::setCurrentPage(int index)
{
    // The last entry that starts on this page or before it; an inner one only while its outer
    // entry is open, so turning pages does not open every order.
    if (!m_document) return;
    const QList<OutlineEntry> &outline = m_document->outline;
    // With entries on pages 0, 2, 2 and 5, page 3 stops at the 5 and the second entry of page 2 is
    // taken. Only entries already shown are searched, so the result has an item.
    auto after = std::upper_bound(outline.cbegin(), outline.cbegin() + m_items.size(), index,
                                  [](int page, const OutlineEntry &e) { return page < e.page; });
    if (after == outline.cbegin()) {
        setCurrentItem(nullptr);
        return;
    }
    QTreeWidgetItem *item = m_items.at(int(after - outline.cbegin()) - 1);
    // Climbs all the way to the top, so the outermost closed ancestor wins.
    for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
        if (!up->isExpanded()) item = up;
    if (currentItem() != item) {
        const QSignalBlocker quiet(this);
        setCurrentItem(item);
    }
    scrollToItem(item);
}

void OutlineList::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        choose(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void OutlineList::choose(QTreeWidgetItem *item)
{
    if (!item || !m_document) return;
    const OutlineEntry &entry = m_document->outline.at(item->data(0, EntryRole).toInt());
    emit entryChosen(entry.page, entry.y);
}

}  // namespace platform::report
