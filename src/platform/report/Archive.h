#pragma once
// The report archive (.raf): generated pages kept in a file, to be opened again by the viewer and
// printed exactly as they were.
//
// Format, version 2 (all numbers big-endian, as QDataStream writes them with Qt_6_0):
//   header   8 bytes "R20RAF\r\n", quint16 format version, quint16 0 (reserved)
//   records  quint8 type, quint32 n, then n bytes of payload; the payload is qCompress() of the
//            record's fields written with QDataStream:
//     1 document  QString title, double page width mm, double page height mm  (first record)
//     2 font      QString family, double point size, bool bold, bool italic   (fonts numbered 0, 1, ...)
//     3 image     QByteArray PNG                                             (images numbered 0, 1, ...)
//     4 page      quint32 item count, then per item: quint8 kind, quint8 flags, quint16 font,
//                 qint32 image, quint32 ARGB colour, float pen width mm, double rect x, y, w, h (mm),
//                 double baseline x, y (mm), QString text  (fields as in PageModel.h)
//     5 outline   quint16 level, QString title, quint32 page (0-based), double y mm  (after its page)
//     6 properties QString title, QString author, QString subject, QDateTime created  (before the end)
//     0 end       quint32 page count, bool complete  (last record)
// Version 1 is version 2 without records 5 and 6, and is read as it always was.
// A font or image record comes before the first page that uses it. A reader refuses a newer format
// version, and a file without its end record, or whose records do not decompress or parse, is corrupt.
// It also refuses a file whose records would decompress to more than 64 times its size plus 16 MB,
// before inflating the record that passes that budget, and never runs out of memory silently.
#include "platform/report/Device.h"

#include <memory>

class QIODevice;
class QDataStream;
class QSaveFile;

namespace platform::report {

class ArchiveDevice : public Device {
public:
    static constexpr quint16 FormatVersion = 2;

    explicit ArchiveDevice(const QString &fileName);
    ~ArchiveDevice() override;

    void begin(const Document &document) override;
    void addPage(const Document &document, int index) override;
    void end(const Document &document) override;
    void abort() noexcept override;

private:
    void writeRecord(quint8 type, const QByteArray &fields);

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    int m_fontsWritten = 0;
    int m_imagesWritten = 0;
    int m_pagesWritten = 0;
    int m_outlineSeen = 0;  // outline entries of the document already written or passed over
    int m_outlineLevel = -1;  // of the last outline entry written
};

// The fields of a page record (before compression), and a page read back from them: false when they
// do not parse or name a font or picture that `document` does not have. Also the form in which a long
// report keeps its pages in a temporary file (PageStore).
QByteArray pageFields(const Page &page);
bool readPageFields(QDataStream &fields, const Document &document, Page &page);

// Reads an archive back. Throws ReportError when the file cannot be read, is not an archive, is of a
// newer format, or is truncated or corrupt.
Document readArchive(const QString &fileName);
// The same from a device open for reading (a whole archive, from its first byte); `name` names it in
// messages.
Document readArchive(QIODevice &device, const QString &name);

}  // namespace platform::report
