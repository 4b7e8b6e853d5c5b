#include "platform/report/PdfInfo.h"

#include <QRegularExpression>

namespace platform::report {

namespace {
constexpr qsizetype kTailBytes = 4096;

// A text string of PDF: UTF-16 big-endian with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString &text)
{
    QByteArray bytes("<FEFF");
    for (const QChar c : text) bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

QByteArray pdfDate(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : (offset > 0 ? "+" : "-") + QByteArray::number(qAbs(offset) / 60).rightJustified(2, '0')
                                              + '\'' + QByteArray::number(qAbs(offset) % 60).rightJustified(2, '0') + '\'';
    return "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ')';
}

qint64 number(const QByteArray &text, const char *pattern)
{
    const QRegularExpression re{QString::fromLatin1(pattern)};
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}
}  // namespace

TailRecorder::TailRecorder(QIODevice *target) : m_target(target) { open(QIODevice::WriteOnly); }

qint64 TailRecorder::writeData(const char *data, qint64 length)
{
    const qint64 taken = m_target->write(data, length);
    if (taken <= 0) return taken;
    m_written += taken;
    m_tail.append(data, taken);
    if (m_tail.size() > kTailBytes) m_tail.remove(0, m_tail.size() - kTailBytes);
    return taken;
}

QByteArray pdfInfoUpdate(const QByteArray &tail, qint64 size, const DocumentProperties &info, const QString &creator,
                         const QDateTime &created)
{
    const qsizetype at = tail.lastIndexOf("trailer");
    if (at < 0) return {};
    const QByteArray trailer = tail.mid(at);
    const qint64 objects = number(trailer, "/Size\\s+(\\d+)");
    const qint64 infoObject = number(trailer, "/Info\\s+(\\d+)\\s+0\\s+R");
    const qint64 root = number(trailer, "/Root\\s+(\\d+)\\s+0\\s+R");
    const qint64 previous = number(trailer, "startxref\\s+(\\d+)");
    if (objects <= 0 || infoObject <= 0 || root <= 0 || previous <= 0) return {};

    QByteArray update = "\n";
    const qint64 infoAt = size + update.size();
    update += QByteArray::number(infoObject) + " 0 obj\n<<\n/Title " + pdfText(info.title) + "\n/Author "
              + pdfText(info.author) + "\n/Subject " + pdfText(info.subject) + "\n/Creator " + pdfText(creator)
              + "\n/Producer " + pdfText(QStringLiteral("Qt ") + QLatin1String(qVersion())) + "\n/CreationDate "
              + pdfDate(created) + "\n>>\nendobj\n";
    const qint64 xrefAt = size + update.size();
    update += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(infoObject) + " 1\n"
              + QByteArray::number(infoAt).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(objects) + "\n/Info " + QByteArray::number(infoObject)
              + " 0 R\n/Root " + QByteArray::number(root) + " 0 R\n/Prev " + QByteArray::number(previous)
              + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return update;
}

}  // namespace platform::report
