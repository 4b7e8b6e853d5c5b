#pragma once
// Finding a text in a report's pages as they show it (numbers in their printed format), with case and
// accents ignored: "coxao" finds "COXÃO". A match lies inside one line of text (one text item).
//
// The document keeps a search index: the folded texts of every page, kept compressed as the pages are
// added, so a search over every page reads neither the pages' temporary file nor paints anything.
// Matches on a page are counted in reading order (top to bottom, then left to right), the same order
// in which matchesOnPage() gives them with their positions.
#include "platform/report/PageModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::report {

// The text as it is compared: lower case, accents and other combining marks removed, line breaks as
// blanks. When `origin` is given, origin[i] is the index in `text` of the folded character i.
QString foldForSearch(const QString &text, QList<int> *origin = nullptr);

// The text items of a page (their indices in page.items) in reading order.
QList<int> readingOrder(const Page &page);

// One match on a page: item `item` of page.items, characters [start, start + length) of its text.
struct TextMatch {
    int item = 0;
    int start = 0;
    int length = 0;
};

// The matches of an already folded text on a page, in reading order; overlapping matches are not
// counted twice ("aa" in "aaa" is one match).
QList<TextMatch> matchesOnPage(const Page &page, const QString &folded);

class TextMetrics;
// Where a match is painted: its part of the item's line box, in mm on the page.
QRectF matchRect(const Page &page, const Document &document, const TextMatch &match, TextMetrics &metrics);

class TextIndex {
public:
    void addPage(const Page &page);
    int pageCount() const { return int(m_pages.size()); }

    struct PageHits {
        int page = 0;   // 0-based
        int count = 0;  // matches on that page
    };
    // The pages from `fromPage` on that hold an already folded text, in page order.
    QList<PageHits> find(const QString &folded, int fromPage = 0) const;

    qint64 bytes() const;  // what the index keeps in memory

private:
    QList<QByteArray> m_pages;  // per page: its folded texts in reading order, one a line, compressed
};

}  // namespace platform::report
