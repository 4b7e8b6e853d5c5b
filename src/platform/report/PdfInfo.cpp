/*
 * Appends document information and an outline to a finished PDF without rewriting it. While the
 * file is written, TailRecorder passes the bytes through and keeps the pieces needed later.
 * pdfUpdate() then reads the object numbers from the recorded trailer, lets addOutline() number
 * and link the bookmarks, and collects everything in an UpdateWriter, which notes where each
 * object starts. Those positions build on the recorded byte count, so the update must go directly
 * after the last recorded byte. When a needed piece is not found the result is empty, not a
 * partial update.
 */
#include "platform/report/PdfInfo.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform::report {

namespace {
// The tail has to hold the trailer up to its startxref number, and the head the whole catalogue
// object; otherwise pdfUpdate() finds no match and gives up the part that depends on it.
constexpr qsizetype kTailBytes = 4096;
constexpr qsizetype kHeadBytes = 4096;

// A text string of PDF: UTF-16 big-endian with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString &text)
{
    QByteArray bytes("<FEFF");
    // Works on UTF-16 units: "A" becomes 0041, and a character beyond 16 bits goes out as its two
    // surrogates.
    for (const QChar c : text) bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

QByteArray pdfDate(const QDateTime &when)
{
    // In minutes, with the sign written apart from the digits: 19800 seconds is 330 minutes and
    // gives +05'30', while three hours behind UTC gives -03'00'.
    const int offset = when.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : (offset > 0 ? "+" : "-") + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
                                              + '\'' + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0') + '\'';
    return "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ')';
}

// Gives the pattern's first group as a number, or -1 without a match; pdfUpdate() takes values of
// zero or less as missing.
qint64 number(const QByteArray &text, const char *pattern)
{
    const QRegularExpression re{QString::fromLatin1(pattern)};
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}
}  // namespace

// Opened at once, because QIODevice refuses writes while closed.
TailRecorder::TailRecorder(QIODevice *target) : m_target(target) { open(QIODevice::WriteOnly); }

qint64 TailRecorder::writeData(const char *data, qint64 length)
{
    const qint64 taken = m_target->write(data, length);
    // Only bytes the target accepted are counted and kept, so m_written stays equal to the
    // position in the file. The object offsets of the update depend on this.
    if (taken <= 0) return taken;
    m_written += taken;
    if (m_head.size() < kHeadBytes) m_head.append(data, std::min(taken, kHeadBytes - m_head.size()));
    m_tail.append(data, taken);
    if (m_tail.size() > kTailBytes) m_tail.remove(0, m_tail.size() - kTailBytes);
    scanForPageTree(data, taken);
    return taken;
}

void TailRecorder::scanForPageTree(const char *data, qint64 length)
{
    // The page tree comes after every page; its list of pages is taken as it passes.
    static const QByteArray start("/Type /Pages\n/Kids");
    if (m_kidsState == Kids::Done) return;
    if (m_kidsState == Kids::Searching) {
        // The marker may be divided between two writes, so the end of the last window is put in
        // front of the new data. 17 of the marker's 18 bytes are enough: a complete marker would
        // have been found already.
        const QByteArray window = m_carry + QByteArray::fromRawData(data, length);
        const qsizetype at = window.indexOf(start);
        if (at < 0) {
            m_carry = window.right(start.size() - 1);
            return;
        }
        m_kidsState = Kids::Capturing;
        m_kids = window.mid(at + start.size());
        m_carry.clear();
    } else {
        m_kids.append(data, length);
    }
    // The closing bracket may come in this write or in a later one; until then whole writes are
    // gathered, and what follows the bracket is dropped here.
    const qsizetype end = m_kids.indexOf(']');
    if (end >= 0) {
        m_kids.truncate(end);
        m_kidsState = Kids::Done;
    }
}

namespace {

// The objects of an update and where each one starts.
class UpdateWriter {
public:
    // The leading newline sets the first object on a line of its own: after a file of 1000 bytes
    // it starts at offset 1001.
    explicit UpdateWriter(qint64 fileSize) : m_fileSize(fileSize), m_bytes("\n") {}

    void add(qint64 number, const QByteArray &body)
    {
        m_offsets.append({number, m_fileSize + m_bytes.size()});
        m_bytes += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }

    QByteArray finish(const QByteArray &trailerEntries)
    {
        // Objects are added in whatever order suits the caller, but the runs below are found by
        // comparing neighbours, which needs rising numbers.
        std::sort(m_offsets.begin(), m_offsets.end());
        const qint64 xrefAt = m_fileSize + m_bytes.size();
        m_bytes += "xref\n0 1\n0000000000 65535 f \n";
        // One subsection for each run of consecutive object numbers.
        for (qsizetype i = 0; i < m_offsets.size();) {
            // Objects 1, 2, 20, 21 and 22 give two subsections, headed "1 2" and "20 3".
            qsizetype j = i + 1;
            while (j < m_offsets.size() && m_offsets[j].first == m_offsets[j - 1].first + 1) ++j;
            m_bytes += QByteArray::number(m_offsets[i].first) + ' ' + QByteArray::number(j - i) + '\n';
            // Each entry must be exactly 20 bytes, as readers find entries by multiplication; the
            // space before the newline is part of that length.
            for (qsizetype k = i; k < j; ++k)
                m_bytes += QByteArray::number(m_offsets[k].second).rightJustified(10, '0') + " 00000 n \n";
            i = j;
        }
        m_bytes += "trailer\n<<\n" + trailerEntries + ">>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
        return m_bytes;
    }

private:
    qint64 m_fileSize;
    QByteArray m_bytes;
    QList<QPair<qint64, qint64>> m_offsets;
};

// The body of object `number` ("<< ... >>") as the file's first bytes hold it; empty when not there.
QByteArray objectBody(const QByteArray &head, qint64 number)
{
    // The newline in front keeps a search for object 1 from matching the end of "11 0 obj".
    const QByteArray opening = '\n' + QByteArray::number(number) + " 0 obj\n";
    const qsizetype at = head.indexOf(opening);
    if (at < 0) return {};
    const qsizetype from = at + opening.size();
    const qsizetype end = head.indexOf("\nendobj", from);
    if (end < 0) return {};
    const QByteArray body = head.mid(from, end - from).trimmed();
    // The caller cuts off the closing ">>" to add entries, so a body of another shape counts as
    // not found.
    return body.startsWith("<<") && body.endsWith(">>") ? body : QByteArray();
}

QByteArray ref(qint64 number) { return QByteArray::number(number) + " 0 R"; }

// The outline's objects: its dictionary `first`, then one object per entry, numbered on from it.
void addOutline(UpdateWriter &update, qint64 first, const QList<PdfBookmark> &outline, const QList<qint64> &pages)
{
    const qsizetype n = outline.size();
    // Each entry's parent, its previous and next entry of the same parent, its first and last child.
    QList<qsizetype> parent(n, -1), prev(n, -1), next(n, -1), firstChild(n, -1), lastChild(n, -1), children(n, 0);
    QList<qsizetype> open;  // the entries that can still take children, outermost first
    qsizetype lastTop = -1, firstTop = -1, topCount = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Limits an entry to one level below the one before it, so levels 0, 2 become 0, 1.
        // Cutting `open` to that depth leaves the parent last: for levels 0, 1, 1 the third entry
        // gets the first as parent and the second as previous sibling.
        const int level = std::min<int>(outline[i].level, int(open.size()));
        open.resize(level);
        const qsizetype p = open.isEmpty() ? -1 : open.constLast();
        parent[i] = p;
        const qsizetype sibling = p < 0 ? lastTop : lastChild[p];
        if (sibling >= 0) {
            prev[i] = sibling;
            next[sibling] = i;
        }
        if (p < 0) {
            lastTop = i;
            if (firstTop < 0) firstTop = i;
            ++topCount;
        } else {
            if (firstChild[p] < 0) firstChild[p] = i;
            lastChild[p] = i;
            ++children[p];
        }
        open.append(i);
    }
    auto object = [first](qsizetype i) { return first + 1 + i; };
    // Counts only the top entries, as those under them start hidden.
    update.add(first, "<<\n/Type /Outlines\n/First " + ref(object(firstTop)) + "\n/Last " + ref(object(lastTop))
                          + "\n/Count " + QByteArray::number(topCount) + "\n>>");
    for (qsizetype i = 0; i < n; ++i) {
        const PdfBookmark &b = outline[i];
        QByteArray body = "<<\n/Title " + pdfText(b.title) + "\n/Parent " + ref(parent[i] < 0 ? first : object(parent[i]));
        if (prev[i] >= 0) body += "\n/Prev " + ref(object(prev[i]));
        if (next[i] >= 0) body += "\n/Next " + ref(object(next[i]));
        // An entry with entries under it starts closed: a month of orders stays a short list.
        if (firstChild[i] >= 0)
            body += "\n/First " + ref(object(firstChild[i])) + "\n/Last " + ref(object(lastChild[i])) + "\n/Count -"
                    + QByteArray::number(children[i]);
        // The nulls leave the reader's horizontal position and zoom as they are.
        body += "\n/Dest [" + ref(pages[b.page]) + " /XYZ null " + QByteArray::number(b.top, 'f', 2) + " null]\n>>";
        update.add(object(i), body);
    }
}

}  // namespace

QByteArray pdfUpdate(const TailRecorder &written, const DocumentProperties &info, const QString &creator,
                     const QList<PdfBookmark> &outline)
{
    const QByteArray tail = written.tail();
    // The last match is taken, as the word could also occur earlier in the recorded bytes.
    const qsizetype at = tail.lastIndexOf("trailer");
    if (at < 0) return {};
    const QByteArray trailer = tail.mid(at);
    const qint64 objects = number(trailer, "/Size\\s+(\\d+)");
    const qint64 infoObject = number(trailer, "/Info\\s+(\\d+)\\s+0\\s+R");
    const qint64 root = number(trailer, "/Root\\s+(\\d+)\\s+0\\s+R");
    const qint64 previous = number(trailer, "startxref\\s+(\\d+)");
    if (objects <= 0 || infoObject <= 0 || root <= 0 || previous <= 0) return {};

    UpdateWriter update(written.written());
    const QDateTime created = info.created.isValid() ? info.created : QDateTime::currentDateTime();
    // Written under the number the information object already has, so this newer one takes its
    // place.
    update.add(infoObject, "<<\n/Title " + pdfText(info.title) + "\n/Author " + pdfText(info.author) + "\n/Subject "
                               + pdfText(info.subject) + "\n/Creator " + pdfText(creator) + "\n/Producer "
                               + pdfText(QStringLiteral("Qt ") + QLatin1String(qVersion())) + "\n/CreationDate "
                               + pdfDate(created) + "\n>>");
    qint64 size = objects;
    if (!outline.isEmpty()) {
        QList<qint64> pages;
        static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
        for (const QRegularExpressionMatch &m : kid.globalMatch(QString::fromLatin1(written.pageKids())))
            pages.append(m.captured(1).toLongLong());
        const QByteArray catalog = objectBody(written.head(), root);
        // Checked before anything is linked: a bookmark without a page object to point to gives up
        // the whole update, the information included.
        for (const PdfBookmark &b : outline)
            if (b.page < 0 || b.page >= pages.size()) return {};
        if (catalog.isEmpty() || catalog.contains("/Outlines")) return {};
        // /Size is one above the highest number in use, so it is the first free one. With /Size 30
        // and 4 entries, the dictionary is object 30, the entries are 31 to 34 and the new size is
        // 35.
        const qint64 first = objects;
        addOutline(update, first, outline, pages);
        size = first + 1 + outline.size();
        // The catalogue again, naming the outline and asking readers to show it.
        update.add(root, catalog.chopped(2).trimmed() + "\n/Outlines " + ref(first) + "\n/PageMode /UseOutlines\n>>");
    }
    // /Prev leads to the earlier cross-reference section, through which objects not repeated here
    // are still found.
    return update.finish("/Size " + QByteArray::number(size) + "\n/Info " + QByteArray::number(infoObject) + " 0 R\n/Root "
                         + QByteArray::number(root) + " 0 R\n/Prev " + QByteArray::number(previous) + "\n");
}

}  // namespace platform::report
