#pragma once
// Generated pages as data. A Document is what one run of a report produced: page size, the fonts
// and pictures its items use (each stored once), and the pages. Every position is in millimetres from
// the top-left corner of the paper. One routine (PagePainter) paints a page on any QPainter, so the
// screen, the printer, the PDF file and the archive show the same thing.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

namespace platform::report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec &a, const FontSpec &b)
    {
        return a.family == b.family && a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic;
    }
};
size_t qHash(const FontSpec &font, size_t seed = 0);

enum class ItemKind : quint8 {
    Text,   // one line of text: `text` drawn with its baseline starting at `origin`
    Line,   // a straight line from rect.topLeft() to rect.bottomRight(), `penWidth` mm wide
    Rect,   // a rectangle filled with `color`, no outline
    Image,  // picture `image` stretched over `rect`
};

struct PageItem {
    enum Flag : quint8 {
        Clip = 0x1,        // the text is wider than its box: paint it clipped to `rect`
        PageNumber = 0x2,  // the text is the page number, filled in when the item lands on a page
        AlignRight = 0x10,   // page number: right-aligned in `rect` (one wider than `rect` starts at its left)
        AlignCenter = 0x20,  // page number: centred in `rect`
    };

    ItemKind kind = ItemKind::Text;
    quint8 flags = 0;
    quint16 font = 0;   // index into Document::fonts (Text)
    qint32 image = -1;  // index into Document::images (Image)
    QRgb color = 0xff000000;
    float penWidth = 0;  // mm (Line)
    QRectF rect;         // mm: the element's box (Text: the line's box)
    QPointF origin;      // mm: start of the baseline (Text)
    QString text;
};

struct Page {
    QList<PageItem> items;  // painted in this order
};

}  // namespace platform::report

// Moved with memcpy when their lists grow (pages hold hundreds of items).
Q_DECLARE_TYPEINFO(platform::report::FontSpec, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::PageItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::Page, Q_RELOCATABLE_TYPE);

namespace platform::report {

class PageStore;
class TextIndex;

// What a PDF tells of itself besides its pages.
struct DocumentProperties {
    QString title;  // empty: the document's name
    QString author;
    QString subject;
    QDateTime created;  // when the run started; kept by an archive, so a converted PDF tells it too
};

// An entry of the document's outline: a group of the report (a production order, one of its
// markets) and where it starts. Level 0 entries are the outermost; an entry of level n + 1 belongs
// to the last entry of level n before it.
struct OutlineEntry {
    int level = 0;
    QString title;  // "O.P. 602"
    int page = 0;   // 0-based
    double y = 0;   // mm from the top of the paper, where the group starts

    friend bool operator==(const OutlineEntry &a, const OutlineEntry &b)
    {
        return a.level == b.level && a.title == b.title && a.page == b.page && a.y == b.y;
    }
};
// As the viewer's outline and the PDF's bookmarks show it: "O.P. 602 — pág. 12".
QString outlineLabel(const OutlineEntry &entry);

class Document {
public:
    Document();
    ~Document();
    Document(Document &&other) noexcept;
    Document &operator=(Document &&other) noexcept;

    QSizeF pageSize{210, 297};  // mm
    QString title;              // document name for printers and PDF metadata
    DocumentProperties info;          // set by the report's run, complete when the devices end
    QList<FontSpec> fonts;
    QList<QImage> images;
    // In page order; filled while the pages are made (an entry may name the page under way, which
    // pageCount() does not count yet).
    QList<OutlineEntry> outline;
    bool complete = false;  // the run that produced the pages reached the end of the report

    // The pages, 0-based. Only the pages used last stay in memory; the others are kept in a temporary
    // file and read back when asked for (PageStore.h), so a long report does not fill the memory.
    // page() throws ReportError when that file cannot be written or read.
    int pageCount() const;
    Page page(int index) const;
    void addPage(Page page);
    const PageStore &pageStore() const { return *m_pages; }
    // The folded texts of every page, for finding a text without reading the pages (TextSearch.h).
    const TextIndex &textIndex() const { return *m_text; }

    // Index of the font or picture, added on first use. A picture is recognised by its cache key,
    // so the logo printed on every page is stored (and embedded in a PDF) once.
    int fontIndex(const FontSpec &font);
    int imageIndex(const QImage &image);

private:
    QHash<FontSpec, int> m_fontIndex;
    QHash<qint64, int> m_imageIndex;
    std::unique_ptr<PageStore> m_pages;  // mutable through page(): reading may swap pages in and out
    std::unique_ptr<TextIndex> m_text;
};

}  // namespace platform::report
