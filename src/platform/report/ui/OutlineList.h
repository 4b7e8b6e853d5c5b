#pragma once
// The report's outline beside the viewer's pages: one entry per group of the outline ("O.P. 602 —
// pág. 12"), the inner groups under their outer one. Entries appear as the pages they name are made;
// a click or Enter on one asks for its page; the entry of the page shown is selected as the pages
// turn.
#include "platform/report/PageModel.h"

#include <QTreeWidget>
#include <memory>

namespace platform::report {

class OutlineList : public QTreeWidget {
    Q_OBJECT
public:
    explicit OutlineList(QWidget *parent = nullptr);

    void setDocument(std::shared_ptr<const Document> document);
    void pagesAdded();               // entries of pages made since are shown
    void setCurrentPage(int index);  // 0-based: selects the entry the page belongs to
    int entryCount() const { return int(m_items.size()); }
    QTreeWidgetItem *itemOf(int entry) const { return m_items.value(entry); }

signals:
    void entryChosen(int page, double y);  // 0-based page, mm from its top

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(QTreeWidgetItem *item);

    std::shared_ptr<const Document> m_document;
    QList<QTreeWidgetItem *> m_items;  // one per entry shown, in the document's order
    QList<QTreeWidgetItem *> m_open;   // the last item of each level, where the next deeper one goes
};

}  // namespace platform::report
