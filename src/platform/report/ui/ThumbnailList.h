#pragma once
// Small pictures of the pages beside the viewer's page; a click shows that page. Pictures are drawn
// when they come into sight and kept in a cache.
#include "platform/report/PageModel.h"

#include <QCache>
#include <QListView>
#include <QPixmap>
#include <memory>

namespace platform::report {

class ThumbnailModel;

class ThumbnailList : public QListView {
    Q_OBJECT
public:
    static constexpr int ThumbWidth = 90;

    explicit ThumbnailList(QWidget *parent = nullptr);
    ~ThumbnailList() override;

    void setDocument(std::shared_ptr<const Document> document);
    void pagesAdded();          // the document has more pages than the list shows
    void setCurrentPage(int index);  // 0-based; selects and scrolls to it

    // The picture of a page (drawn on first use).
    QPixmap thumbnail(int index);

signals:
    void pageClicked(int index);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    ThumbnailModel *m_model;
    std::shared_ptr<const Document> m_document;
    QCache<int, QPixmap> m_cache;
};

}  // namespace platform::report
