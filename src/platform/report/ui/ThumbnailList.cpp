#include "platform/report/ui/ThumbnailList.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform::report {

class ThumbnailModel : public QAbstractListModel {
public:
    explicit ThumbnailModel(ThumbnailList *list) : QAbstractListModel(list), m_list(list) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole) return m_list->thumbnail(index.row());
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignHCenter | Qt::AlignBottom);
        return {};
    }
    void setRows(int rows)
    {
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
        }
    }

private:
    ThumbnailList *m_list;
    int m_rows = 0;
};

ThumbnailList::ThumbnailList(QWidget *parent) : QListView(parent), m_model(new ThumbnailModel(this)), m_cache(200)
{
    setObjectName(QStringLiteral("thumbnails"));
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(6);
    setIconSize(QSize(ThumbWidth, ThumbWidth * 297 / 210));
    setFixedWidth(ThumbWidth + 40);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundRole(QPalette::Dark);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit pageClicked(index.row()); });
}

ThumbnailList::~ThumbnailList() = default;

void ThumbnailList::setDocument(std::shared_ptr<const Document> document)
{
    m_cache.clear();
    m_document = std::move(document);
    m_model->setRows(0);
    if (m_document) {
        const QSizeF mm = m_document->pageSize;
        setIconSize(QSize(ThumbWidth, qRound(ThumbWidth * mm.height() / mm.width())));
    }
    pagesAdded();
}

void ThumbnailList::pagesAdded() { m_model->setRows(m_document ? m_document->pageCount() : 0); }

bool ThumbnailList::viewportEvent(QEvent *event)
{
    // The list forgets where its items stand whenever rows come, and places them again only when the
    // event loop has nothing else to do. While a run adds pages between every two paints, that never
    // happens before a paint, and the list would show nothing until the last page: so a paint places
    // them first (once per paint, not once per page).
    if (event->type() == QEvent::Paint) executeDelayedItemsLayout();
    return QListView::viewportEvent(event);
}

void ThumbnailList::setCurrentPage(int index)
{
    const QModelIndex item = m_model->index(index, 0);
    if (!item.isValid()) return;
    setCurrentIndex(item);
    scrollTo(item);
}

QPixmap ThumbnailList::thumbnail(int index)
{
    if (QPixmap *cached = m_cache.object(index)) return *cached;
    if (!m_document || index < 0 || index >= m_document->pageCount()) return {};
    const QSize size = iconSize();
    auto *pixmap = new QPixmap(size * devicePixelRatioF());
    pixmap->setDevicePixelRatio(devicePixelRatioF());
    pixmap->fill(palette().color(QPalette::Base));
    {
        QPainter painter(pixmap);
        try {
            PagePainter(*m_document).paint(painter, index, QPointF(0, 0), size.width() / m_document->pageSize.width());
        } catch (const ReportError &) {
            // The page could not be read back from its temporary file: a blank picture.
        }
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(QRectF(0, 0, size.width() - 1, size.height() - 1));
    }
    const QPixmap copy = *pixmap;
    m_cache.insert(index, pixmap);
    return copy;
}

}  // namespace platform::report
