#pragma once
// The PDF's document information (title, author, subject, creation date). Qt's PDF writer sets only
// a title and a creator; the rest is added as an incremental update appended to the finished file (a
// new information object, a cross-reference section for it and a trailer pointing back to Qt's), which
// every reader takes in place of the first.
#include "platform/report/PageModel.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace platform::report {

// Passes every write on to `target` and keeps the count and the last bytes written, where the PDF's
// trailer is once the writer is done.
class TailRecorder : public QIODevice {
public:
    explicit TailRecorder(QIODevice *target);
    qint64 written() const { return m_written; }
    QByteArray tail() const { return m_tail; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    QIODevice *m_target;
    QByteArray m_tail;
    qint64 m_written = 0;
};

// The update to append to a PDF of `size` bytes whose last bytes are `tail`; empty when the tail
// holds no trailer this can follow.
QByteArray pdfInfoUpdate(const QByteArray &tail, qint64 size, const DocumentProperties &info, const QString &creator,
                         const QDateTime &created);

}  // namespace platform::report
