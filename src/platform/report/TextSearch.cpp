/*
 * Folds text to a plain form for comparison and looks for a folded needle in two ways. TextIndex
 * keeps the folded text of the pages and counts the hits per page, while matchesOnPage() folds the
 * items of one page again and gives positions, which matchRect() turns into rectangles. Both ways
 * use readingOrder() and the same folding rules, so the nth hit counted for a page is the nth
 * match found on it. Needles must already have gone through foldForSearch().
 */
#include "platform/report/TextSearch.h"

#include "platform/report/TextMetrics.h"

#include <QByteArrayMatcher>
#include <QHash>
#include <algorithm>

namespace platform::report {

namespace {

bool isMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

// The folded form of one character outside ASCII: its compatibility decomposition without marks,
// case-folded ("Ã" -> "a", "ﬁ" -> "fi", "º" -> "o").
const QString &foldChar(QChar c)
{
    // The result refers into this per-thread cache, and a later call may insert and move it; use
    // or copy it before calling again.
    thread_local QHash<char16_t, QString> cache;
    auto it = cache.constFind(c.unicode());
    if (it != cache.constEnd()) return *it;
    QString folded;
    // A character that is itself a combining mark folds to nothing, so "a" followed by a separate
    // tilde compares like "ã".
    for (QChar part : QString(c).normalized(QString::NormalizationForm_KD))
        if (!isMark(part)) folded += part;
    return *cache.insert(c.unicode(), folded.toCaseFolded());
}

int count(const QByteArray &haystack, const QByteArrayMatcher &needle)
{
    int hits = 0;
    // Stepping by the whole needle keeps hits from overlapping, as in matchesOnPage(). The needle
    // must not be empty, or the step would be 0 and the loop would not advance; find() returns
    // early for that.
    const qsizetype step = needle.pattern().size();
    for (qsizetype at = needle.indexIn(haystack); at >= 0; at = needle.indexIn(haystack, at + step)) ++hits;
    return hits;
}

}  // namespace

QString foldForSearch(const QString &text, QList<int> *origin)
{
    QString folded;
    folded.reserve(text.size());
    if (origin) {
        origin->clear();
        origin->reserve(text.size());
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 0x80) {
            folded += (u == '\n' || u == '\r' || u == '\t') ? QChar(u' ') : (u >= 'A' && u <= 'Z') ? QChar(u + 32) : c;
            if (origin) origin->append(int(i));
            continue;
        }
        if (c.isSurrogate()) {  // outside the basic plane: compared as it stands
            folded += c;
            if (origin) origin->append(int(i));
            continue;
        }
        const QString &part = foldChar(c);
        folded += part;
        // One entry per folded character: "aﬁx" folds to "afix" with origin 0, 1, 1, 2.
        if (origin)
            for (qsizetype k = 0; k < part.size(); ++k) origin->append(int(i));
    }
    return folded;
}

QList<int> readingOrder(const Page &page)
{
    QList<int> order;
    for (int i = 0; i < page.items.size(); ++i)
        if (page.items.at(i).kind == ItemKind::Text && !page.items.at(i).text.isEmpty()) order.append(i);
    // Lines whose baselines lie within half a millimetre read as one line, left to right.
    auto line = [&page](int i) { return qRound(page.items.at(i).origin.y() * 2); };
    // Baselines are compared as whole half-millimetre steps (50.0 and 50.2 both give 100), which
    // keeps the ordering consistent where a tolerance between pairs would not. Items at the same
    // place keep their order on the page.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int la = line(a), lb = line(b);
        if (la != lb) return la < lb;
        return page.items.at(a).origin.x() < page.items.at(b).origin.x();
    });
    return order;
}

QList<TextMatch> matchesOnPage(const Page &page, const QString &folded)
{
    QList<TextMatch> matches;
    if (folded.isEmpty()) return matches;
    QList<int> origin;
    for (int i : readingOrder(page)) {
        const QString &text = page.items.at(i).text;
        const QString itemFolded = foldForSearch(text, &origin);
        for (qsizetype at = itemFolded.indexOf(folded); at >= 0; at = itemFolded.indexOf(folded, at + folded.size())) {
            // Positions go back to the unfolded text, taking in whole characters: "im" in "ﬁm" is
            // found at 1 in "fim", origin 0, 0, 1, and so covers both characters from 0.
            const int start = origin.at(at);
            const qsizetype lastFolded = at + folded.size() - 1;
            const int end = origin.at(lastFolded) + 1;  // past the character that gave the last folded one
            matches.append(TextMatch{i, start, end - start});
        }
    }
    return matches;
}

QRectF matchRect(const Page &page, const Document &document, const TextMatch &match, TextMetrics &metrics)
{
    const PageItem &item = page.items.at(match.item);
    const FontSpec &font = document.fonts.at(item.font);
    // Both edges are measured as prefixes from the start of the item, so they fall where the whole
    // line puts them, including any kerning before the match.
    const double left = item.origin.x() + metrics.width(font, item.text.left(match.start));
    const double right = item.origin.x() + metrics.width(font, item.text.left(match.start + match.length));
    QRectF rect(left, item.rect.top(), right - left, item.rect.height());
    if (item.flags & PageItem::Clip) rect = rect.intersected(item.rect);
    return rect;
}

// A page's number is its place in m_pages, so pages must be added in order; one without text still
// gets its entry.
void TextIndex::addPage(const Page &page)
{
    // The folded texts written straight as UTF-8 (the bytes foldForSearch(text).toUtf8() gives): pages
    // are indexed while the report is laid out.
    QByteArray lines;
    lines.reserve(4096);
    bool first = true;
    for (int i : readingOrder(page)) {
        // A folded needle holds no '\n', since folding makes it a blank, so no hit can run from
        // one item into the next.
        if (!first) lines += '\n';
        first = false;
        const QString &text = page.items.at(i).text;
        for (qsizetype k = 0; k < text.size(); ++k) {
            const char16_t u = text.at(k).unicode();
            if (u < 0x80) {
                // The same ASCII rule as in foldForSearch(); change both together, or find() and
                // matchesOnPage() will disagree.
                lines += (u == '\n' || u == '\r' || u == '\t') ? ' ' : (u >= 'A' && u <= 'Z') ? char(u + 32) : char(u);
            } else if (QChar::isSurrogate(u)) {
                // The halves of a pair are encoded together, as UTF-8 has no form for one alone.
                const qsizetype n = k + 1 < text.size() && QChar::isHighSurrogate(u) ? 2 : 1;
                lines += QStringView(text).mid(k, n).toUtf8();
                k += n - 1;
            } else {
                lines += foldChar(QChar(u)).toUtf8();
            }
        }
    }
    // Compressed: a year of pages keeps its texts in a few megabytes, and inflating them all again is
    // quicker than a page read back from the pages' file.
    m_pages.append(qCompress(lines, 1));
}

QList<TextIndex::PageHits> TextIndex::find(const QString &folded, int fromPage) const
{
    QList<PageHits> hits;
    if (folded.isEmpty()) return hits;
    const QByteArrayMatcher needle(folded.toUtf8());
    // A negative start means the first page; one past the end finds nothing.
    for (int p = std::max(0, fromPage); p < m_pages.size(); ++p) {
        const int n = count(qUncompress(m_pages.at(p)), needle);
        if (n > 0) hits.append(PageHits{p, n});
    }
    return hits;
}

qint64 TextIndex::bytes() const
{
    qint64 total = 0;
    for (const QByteArray &page : m_pages) total += page.size();
    return total;
}

}  // namespace platform::report
