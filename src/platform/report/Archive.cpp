/*
 * Saves a generated document as a sequence of compressed records and rebuilds a Document from
 * them. Writing goes through ArchiveDevice: begin opens a save file and writes the header and page
 * size, addPage puts new fonts and pictures before the page that may use them, and end closes the
 * sequence and commits the file. ArchiveReader takes the same records in order, testing sizes
 * before it inflates a record and the fields afterwards, and gives back a document only after a
 * matching end record. pageFields and readPageFields are the two halves of the page encoding and
 * must change together.
 */
#include "platform/report/Archive.h"

#include "platform/report/ReportError.h"
#include "platform/report/SaveFile.h"
#include "platform/SystemReason.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

const QByteArray Magic("R20RAF\r\n", 8);
// The streams here are set to this version because the form of strings, dates and numbers depends
// on it. Another value could make existing files unreadable and part pageFields, which writes its
// bytes by hand, from its reader.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;
constexpr quint32 MaxRecordBytes = 512u * 1024 * 1024;
// What a file may hold once decompressed: written archives stay far below 64 times their size (page
// records compress a few times, pictures not at all). A crafted file cannot make the reader inflate
// gigabytes: it is refused before the record that would pass the budget is decompressed.
constexpr qint64 MaxExpansion = 64;
constexpr qint64 ExpansionAllowance = 16 * 1024 * 1024;
// zlib cannot inflate more than about 1032 bytes from one; a record that claims more is corrupt.
constexpr qint64 ZlibMaxRatio = 1032;
// A page item's fields before its text: kind, flags, font, image, colour, pen width, six doubles.
constexpr qsizetype FixedItemBytes = 1 + 1 + 2 + 4 + 4 + 4 + 6 * 8;
enum RecordType : quint8 { End = 0, DocumentInfo = 1, Font = 2, Picture = 3, PageRecord = 4, Outline = 5, Properties = 6 };

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// The bytes QDataStream (Qt_6_0) writes for these fields, written straight into the buffer: pages are
// encoded while a report is generated (the archive device, the page store), where a stream's call per
// field costs more than the encoding itself.
QByteArray pageFields(const Page &page)
{
    // The exact size, so that the pointer below never passes the end: one item with the text "Ab"
    // takes 4 + 64 + 4 + 4 = 76 bytes.
    qsizetype size = 4;
    for (const PageItem &item : page.items) size += FixedItemBytes + 4 + item.text.size() * 2;
    QByteArray fields(size, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(fields.data());
    // The type of the argument sets how many bytes are written, so the casts at the calls are part
    // of the format.
    auto put = [&out](auto value) {
        qToBigEndian(value, out);
        out += sizeof(value);
    };
    put(quint32(page.items.size()));
    for (const PageItem &item : page.items) {
        put(quint8(item.kind));
        put(item.flags);
        put(item.font);
        put(item.image);
        put(quint32(item.color));
        put(item.penWidth);
        for (double v : {item.rect.x(), item.rect.y(), item.rect.width(), item.rect.height(), item.origin.x(), item.origin.y()})
            put(v);
        // As QDataStream does, a null string is written as the length 0xffffffff and an empty one
        // as 0, so the two stay distinct when read back.
        if (item.text.isNull()) {
            put(quint32(0xffffffff));
        } else {
            put(quint32(item.text.size() * 2));
            qToBigEndian<quint16>(item.text.utf16(), item.text.size(), out);
            out += item.text.size() * 2;
        }
    }
    fields.truncate(out - reinterpret_cast<const uchar *>(fields.constData()));  // null texts take no characters
    return fields;
}

// Expects a stream already set to StreamVersion and placed at the item count. On false the page
// may hold the items read before the bad one and is not to be used. Bytes left after the last item
// are no failure here; ArchiveReader tests for them with check().
bool readPageFields(QDataStream &rec, const Document &document, Page &page)
{
    rec.setFloatingPointPrecision(QDataStream::DoublePrecision);
    quint32 count = 0;
    rec >> count;
    // Every item takes at least its fixed fields and its text's length: a count that the bytes left
    // cannot hold is refused before anything is reserved for it.
    const qint64 left = rec.device()->size() - rec.device()->pos();
    // With 200 bytes left, 200 / 68 allows 2 items, so a count of 3 is refused.
    if (rec.status() != QDataStream::Ok || qint64(count) > left / (FixedItemBytes + 4)) return false;
    page.items.clear();
    page.items.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        PageItem item;
        quint8 kind = 0;
        quint32 color = 0;
        double x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0;
        rec >> kind >> item.flags >> item.font >> item.image >> color;
        // The pen width takes four bytes in the record; under double precision the stream would
        // read eight into the float and lose its place in the fields that follow.
        rec.setFloatingPointPrecision(QDataStream::SinglePrecision);
        rec >> item.penWidth;
        rec.setFloatingPointPrecision(QDataStream::DoublePrecision);
        rec >> x >> y >> w >> h >> ox >> oy >> item.text;
        if (rec.status() != QDataStream::Ok || kind > quint8(ItemKind::Image)) return false;
        // A comparison with NaN is false, so the magnitude test alone would let it through;
        // isfinite catches it.
        for (double v : {x, y, w, h, ox, oy, double(item.penWidth)})
            if (!std::isfinite(v) || std::fabs(v) > 1e6) return false;
        item.kind = ItemKind(kind);
        // Each index is tested only for the kind that uses it, against what the document holds so
        // far. That is why font and picture records have to come before the page.
        if (item.kind == ItemKind::Text && item.font >= document.fonts.size()) return false;
        if (item.kind == ItemKind::Image && (item.image < 0 || item.image >= document.images.size())) return false;
        item.color = color;
        item.rect = QRectF(x, y, w, h);
        item.origin = QPointF(ox, oy);
        page.items.append(std::move(item));
    }
    return true;
}

ArchiveDevice::ArchiveDevice(const QString &fileName) : m_fileName(fileName) {}

ArchiveDevice::~ArchiveDevice() = default;  // an uncommitted save file removes its temporary file

void ArchiveDevice::writeRecord(quint8 type, const QByteArray &fields)
{
    const QByteArray payload = qCompress(fields);
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << type << quint32(payload.size());
    record += payload;
    if (m_file->write(record) != record.size())
        throw ReportError(cannotWriteFileMessage(m_fileName, writeFailureReason(*m_file)));
}

// Resets every counter, so one device can write several archives in turn. The document record goes
// out at once because the reader accepts no other record before it.
void ArchiveDevice::begin(const Document &document)
{
    m_file = openSaveFile(m_fileName);
    m_fontsWritten = m_imagesWritten = m_pagesWritten = m_outlineSeen = 0;
    // One below the outermost level, so that the first entry written can only get level 0.
    m_outlineLevel = -1;
    QByteArray header = Magic;
    // Append places the version after the magic; WriteOnly would start at position 0 and write
    // over it.
    QDataStream out(&header, QIODevice::Append);
    out.setVersion(StreamVersion);
    out << FormatVersion << quint16(0);
    m_file->write(header);

    QByteArray fields;
    QDataStream info(&fields, QIODevice::WriteOnly);
    info.setVersion(StreamVersion);
    info << document.title << document.pageSize.width() << document.pageSize.height();
    writeRecord(DocumentInfo, fields);
}

// Pages have to arrive with rising indexes, since the position in the outline only moves forward.
// Does nothing before begin or after abort and end.
void ArchiveDevice::addPage(const Document &document, int index)
{
    if (!m_file) return;
    // The counter carries over from page to page, so a font goes out once, in list order, and its
    // number in the items matches the order of the records. If 2 fonts are written already and the
    // document now has 3, just the third is written.
    for (; m_fontsWritten < document.fonts.size(); ++m_fontsWritten) {
        const FontSpec &f = document.fonts.at(m_fontsWritten);
        QByteArray fields;
        QDataStream out(&fields, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << f.family << f.pointSize << f.bold << f.italic;
        writeRecord(Font, fields);
    }
    for (; m_imagesWritten < document.images.size(); ++m_imagesWritten) {
        QByteArray fields;
        QDataStream out(&fields, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        out << pngOf(document.images.at(m_imagesWritten));
        writeRecord(Picture, fields);
    }
    writeRecord(PageRecord, pageFields(document.page(index)));
    // The outline entries of this page, numbered as the archive numbers its pages (a page range
    // starts the archive at its first page); entries of pages left out of the range are dropped.
    for (; m_outlineSeen < document.outline.size() && document.outline.at(m_outlineSeen).page <= index; ++m_outlineSeen) {
        const OutlineEntry &entry = document.outline.at(m_outlineSeen);
        if (entry.page != index) continue;
        QByteArray fields;
        QDataStream out(&fields, QIODevice::WriteOnly);
        out.setVersion(StreamVersion);
        // An entry whose outer entry was left out of the range moves out to the level it can have.
        m_outlineLevel = std::min(entry.level, m_outlineLevel + 1);
        // The reader refuses a level more than one deeper than the entry before. When the first
        // entries kept have levels 2, 2, 1, they are written as 0, 1, 1. m_pagesWritten is still
        // the number of this page, as it is raised only after the loop.
        out << quint16(m_outlineLevel) << entry.title << quint32(m_pagesWritten) << entry.y;
        writeRecord(Outline, fields);
    }
    ++m_pagesWritten;
}

void ArchiveDevice::end(const Document &document)
{
    if (!m_file) return;
    QByteArray properties;
    QDataStream info(&properties, QIODevice::WriteOnly);
    info.setVersion(StreamVersion);
    info << document.info.title << document.info.author << document.info.subject << document.info.created;
    writeRecord(Properties, properties);

    QByteArray fields;
    QDataStream out(&fields, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << quint32(m_pagesWritten) << document.complete;
    writeRecord(End, fields);
    // Taken out of the member first: whether the commit succeeds or throws, m_file is null
    // afterwards and a later abort has nothing to cancel.
    const auto file = std::move(m_file);
    commitSaveFile(*file, m_fileName);
}

// Can be called at any time, even without begin or twice; afterwards addPage and end return at
// once until the next begin.
void ArchiveDevice::abort() noexcept
{
    if (m_file) m_file->cancelWriting();
    m_file.reset();
}

namespace {

// Reads one archive once, as the inflated total is not reset. It holds a reference to the device,
// which must outlive it, and relies on size() and pos(), so the device has to be random-access.
class ArchiveReader {
public:
    // `device` is open for reading; `fileName` names it in messages.
    ArchiveReader(QIODevice &device, const QString &fileName) : m_fileName(fileName), m_file(device) {}

    Document read()
    {
        try {
            return readFile();
        } catch (const std::bad_alloc &) {
            throw ReportError(QStringLiteral("Não há memória suficiente para abrir o arquivo de relatório \"%1\".")
                                  .arg(QDir::toNativeSeparators(m_fileName)));
        }
    }

private:
    Document readFile()
    {
        const QByteArray header = m_file.read(12);
        if (header.size() < 12 || !header.startsWith(Magic))
            throw ReportError(QStringLiteral("O arquivo \"%1\" não é um arquivo de relatório.")
                                  .arg(QDir::toNativeSeparators(m_fileName)));
        QDataStream in(header.mid(8));
        in.setVersion(StreamVersion);
        quint16 version = 0, reserved = 0;
        in >> version >> reserved;
        if (version > ArchiveDevice::FormatVersion)
            throw ReportError(QStringLiteral("O arquivo \"%1\" foi gravado num formato mais novo (%2) e não pode ser aberto.")
                                  .arg(QDir::toNativeSeparators(m_fileName))
                                  .arg(version));
        if (version == 0) corrupt();
        // For the whole file, not for each record: 1 MB may inflate to 64 + 16 = 80 MB in all.
        m_inflateBudget = MaxExpansion * m_file.size() + ExpansionAllowance;

        Document doc;
        bool haveInfo = false;
        for (;;) {
            quint8 type = 0;
            QByteArray fields = nextRecord(type);
            QDataStream rec(fields);
            rec.setVersion(StreamVersion);
            rec.setFloatingPointPrecision(QDataStream::DoublePrecision);
            if (type != DocumentInfo && !haveInfo) corrupt();
            switch (type) {
            case DocumentInfo: {
                double w = 0, h = 0;
                rec >> doc.title >> w >> h;
                if (haveInfo || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || w > 10000 || h > 10000)
                    corrupt();
                doc.pageSize = QSizeF(w, h);
                haveInfo = true;
                break;
            }
            case Font: {
                FontSpec f;
                rec >> f.family >> f.pointSize >> f.bold >> f.italic;
                if (!std::isfinite(f.pointSize) || f.pointSize <= 0 || f.pointSize > 1000 || doc.fonts.size() >= 65535)
                    corrupt();
                // Items refer to fonts by record order. A repeated font that added no entry would
                // give the later ones wrong numbers, so the list must grow by exactly one.
                const qsizetype before = doc.fonts.size();
                doc.fontIndex(f);
                if (doc.fonts.size() != before + 1) corrupt();  // fonts are stored once each
                break;
            }
            case Picture: {
                QByteArray png;
                rec >> png;
                QImage image;
                if (!image.loadFromData(png, "PNG")) corrupt();
                doc.imageIndex(image);
                break;
            }
            case PageRecord:
                doc.addPage(readPage(rec, doc));
                break;
            case Outline: {
                OutlineEntry entry;
                quint16 level = 0;
                quint32 page = 0;
                rec >> level >> entry.title >> page >> entry.y;
                // After its page; levels go down one at a time from the outermost.
                const int deepest = doc.outline.isEmpty() ? 0 : doc.outline.constLast().level + 1;
                // After an entry of level 1, levels 0 to 2 are accepted; the first entry must be
                // 0. Version 1 has no such record, so finding one there means damage.
                if (version < 2 || page >= quint32(doc.pageCount()) || level > deepest || !std::isfinite(entry.y)
                    || std::fabs(entry.y) > 1e6)
                    corrupt();
                entry.level = level;
                entry.page = int(page);
                doc.outline.append(std::move(entry));
                break;
            }
            case Properties:
                if (version < 2) corrupt();
                rec >> doc.info.title >> doc.info.author >> doc.info.subject >> doc.info.created;
                break;
            case End: {
                quint32 pages = 0;
                bool complete = false;
                rec >> pages >> complete;
                check(rec);
                if (pages != quint32(doc.pageCount()) || !m_file.atEnd()) corrupt();
                doc.complete = complete;
                return doc;
            }
            default:
                // An unknown type is refused, not skipped, so a new record type needs a higher
                // FormatVersion; a reader that lacks it then reports a newer format instead of
                // damage.
                corrupt();
            }
            check(rec);
        }
    }

    [[noreturn]] void corrupt() const
    {
        throw ReportError(QStringLiteral("O arquivo de relatório \"%1\" está corrompido ou incompleto.")
                              .arg(QDir::toNativeSeparators(m_fileName)));
    }

    // The stream read exactly its fields, no more and no less.
    void check(QDataStream &rec) const
    {
        if (rec.status() != QDataStream::Ok || !rec.atEnd()) corrupt();
    }

    QByteArray nextRecord(quint8 &type)
    {
        const QByteArray head = m_file.read(5);
        if (head.size() != 5) corrupt();
        QDataStream in(head);
        in.setVersion(StreamVersion);
        quint32 size = 0;
        in >> type >> size;
        // Four bytes is the least because the size prefix is read below. The comparison with the
        // bytes left in the file comes before the read, so a false length allocates nothing.
        if (size < 4 || size > MaxRecordBytes || size > m_file.size() - m_file.pos()) corrupt();
        const QByteArray payload = m_file.read(size);
        if (payload.size() != qsizetype(size)) corrupt();
        // qCompress() starts with the expected size; refuse absurd sizes before inflating.
        const quint32 expected = (quint32(uchar(payload[0])) << 24) | (quint32(uchar(payload[1])) << 16) |
                                 (quint32(uchar(payload[2])) << 8) | quint32(uchar(payload[3]));
        // A payload of 104 bytes holds 100 compressed ones and may claim at most 1032 * 100 + 64 =
        // 103264.
        if (expected > MaxRecordBytes || expected > ZlibMaxRatio * (qint64(size) - 4) + 64) corrupt();
        m_inflated += expected;
        if (m_inflated > m_inflateBudget)
            throw ReportError(QStringLiteral("O arquivo de relatório \"%1\" não foi aberto: descompactado, passaria de "
                                             "%2 MB, mais do que um relatório de %3 KB pode conter.")
                                  .arg(QDir::toNativeSeparators(m_fileName))
                                  .arg(m_inflateBudget / (1024 * 1024))
                                  .arg((m_file.size() + 1023) / 1024));
        QByteArray fields = qUncompress(payload);
        if (fields.size() != qsizetype(expected)) corrupt();
        return fields;
    }

    Page readPage(QDataStream &rec, const Document &doc) const
    {
        Page page;
        if (!readPageFields(rec, doc, page)) corrupt();
        return page;
    }

    QString m_fileName;
    QIODevice &m_file;
    qint64 m_inflateBudget = 0;
    qint64 m_inflated = 0;
};

}  // namespace

Document readArchive(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                              .arg(QDir::toNativeSeparators(fileName), platform::portugueseReason(file.errorString())));
    return ArchiveReader(file, fileName).read();
}

Document readArchive(QIODevice &device, const QString &name) { return ArchiveReader(device, name).read(); }

}  // namespace platform::report
