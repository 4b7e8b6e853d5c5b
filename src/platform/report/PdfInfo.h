#pragma once
// What a PDF tells of itself besides its pages: the document information (title, author, subject,
// creation date) and the outline (bookmarks). Qt's PDF writer sets only a title and a creator and
// has no outline; the rest is added as an incremental update appended to the finished file (a new
// information object, the outline's objects, the catalogue again with the outline named in it, a
// cross-reference section for them and a trailer pointing back to Qt's), which every reader takes
// in place of the first.
#include "platform/report/PageModel.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace platform::report {

// Passes every write on to `target` and keeps what the update needs of the file: the count of bytes,
// its first bytes (where the catalogue is), its last bytes (where the trailer is) and the list of
// page objects of the page tree (written after the pages).
class TailRecorder : public QIODevice {
public:
    explicit TailRecorder(QIODevice *target);
    qint64 written() const { return m_written; }
    QByteArray head() const { return m_head; }
    QByteArray tail() const { return m_tail; }
    QByteArray pageKids() const { return m_kids; }  // "6 0 R\n12 0 R..." once the page tree is written
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    void scanForPageTree(const char *data, qint64 length);

    QIODevice *m_target;
    QByteArray m_head;
    QByteArray m_tail;
    QByteArray m_carry;  // the last bytes before this write, where the page tree's start may begin
    QByteArray m_kids;
    enum class Kids { Searching, Capturing, Done } m_kidsState = Kids::Searching;
    qint64 m_written = 0;
};

// An outline entry of the PDF: `page` is the PDF's own page (0-based), `top` the height on it to
// show at the window's top, in points from the paper's bottom edge.
struct PdfBookmark {
    int level = 0;
    QString title;
    int page = 0;
    double top = 0;
};

// The update to append to the PDF that `written` saw: information and, when `outline` has entries,
// the outline (shown when the file opens). Empty when the file holds no trailer, catalogue or page
// tree this can follow.
QByteArray pdfUpdate(const TailRecorder &written, const DocumentProperties &info, const QString &creator,
                     const QList<PdfBookmark> &outline);

}  // namespace platform::report
