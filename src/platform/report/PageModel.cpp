/*
 * Collects a document's fonts, pictures and pages and gives pages back by index. Items name fonts
 * and pictures by the indexes handed out here, so those lists must keep their order. Each added
 * page feeds both the text index and the page store.
 */
#include "platform/report/PageModel.h"

#include "platform/report/PageStore.h"
#include "platform/report/TextSearch.h"

namespace platform::report {

// Must cover the fields operator== compares, so that equal fonts hash alike.
size_t qHash(const FontSpec &font, size_t seed)
{
    return qHashMulti(seed, font.family, font.pointSize, font.bold, font.italic);
}

QString outlineLabel(const OutlineEntry &entry)
{
    return entry.title + QStringLiteral(" — pág. ") + QString::number(entry.page + 1);
}

Document::Document() : m_pages(std::make_unique<PageStore>()), m_text(std::make_unique<TextIndex>()) {}

Document::~Document() = default;

Document::Document(Document &&other) noexcept = default;

Document &Document::operator=(Document &&other) noexcept = default;

int Document::pageCount() const { return m_pages ? m_pages->count() : 0; }

Page Document::page(int index) const
{
    Q_ASSERT(index >= 0 && index < pageCount());
    return m_pages->page(index, *this);
}

void Document::addPage(Page page)
{
    // Indexed first, because the next line moves the page away.
    m_text->addPage(page);
    m_pages->append(std::move(page));
}

int Document::fontIndex(const FontSpec &font)
{
    auto it = m_fontIndex.constFind(font);
    if (it != m_fontIndex.constEnd()) return *it;
    const int index = int(fonts.size());
    fonts.append(font);
    m_fontIndex.insert(font, index);
    return index;
}

int Document::imageIndex(const QImage &image)
{
    // Copies of one QImage share a cache key; the same picture loaded twice does not.
    auto it = m_imageIndex.constFind(image.cacheKey());
    if (it != m_imageIndex.constEnd()) return *it;
    const int index = int(images.size());
    images.append(image);
    m_imageIndex.insert(image.cacheKey(), index);
    return index;
}

}  // namespace platform::report
