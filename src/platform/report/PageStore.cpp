#include "platform/report/PageStore.h"

#include "platform/report/Archive.h"
#include "platform/report/ReportError.h"
#include "platform/report/SaveFile.h"
#include "platform/report/WorkFiles.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>

namespace platform::report {

namespace {

constexpr quint8 PageRecordType = 4;  // the archive's page record
constexpr int HeaderBytes = 5;        // quint8 type, quint32 payload size
// Fast compression: a page is written while the report is generated, and zlib's fastest level
// already shrinks a page record several times.
constexpr int CompressionLevel = 1;

}  // namespace

PageStore::PageStore(int window) : m_window(std::max(1, window)) {}

PageStore::~PageStore() = default;  // the temporary file removes itself

qint64 PageStore::fileSize() const { return m_end; }

void PageStore::append(Page &&page)
{
    Entry entry;
    entry.page = std::move(page);
    entry.resident = true;
    m_entries.append(std::move(entry));
    m_used.append(int(m_entries.size()) - 1);
    makeRoom();
}

Page PageStore::page(int index, const Document &document)
{
    Entry &entry = m_entries[index];
    if (entry.resident) {
        touch(index);
        return entry.page;
    }
    if (!m_file->seek(entry.offset)) fileError();
    const QByteArray head = m_file->read(HeaderBytes);
    if (head.size() != HeaderBytes) fileError();
    QDataStream in(head);
    quint8 type = 0;
    quint32 size = 0;
    in >> type >> size;
    const QByteArray payload = m_file->read(size);
    if (type != PageRecordType || payload.size() != qsizetype(size)) fileError();
    const QByteArray fields = qUncompress(payload);
    QDataStream rec(fields);
    rec.setVersion(QDataStream::Qt_6_0);
    Page read;
    if (!readPageFields(rec, document, read)) fileError();
    entry.page = read;
    entry.resident = true;
    m_used.append(index);
    makeRoom();
    return read;
}

void PageStore::touch(int index)
{
    if (!m_used.isEmpty() && m_used.last() == index) return;
    m_used.removeOne(index);
    m_used.append(index);
}

void PageStore::makeRoom()
{
    while (m_used.size() > m_window) {
        Entry &entry = m_entries[m_used.takeFirst()];
        if (entry.offset < 0) writeOut(entry);
        entry.page = Page();
        entry.resident = false;
    }
}

void PageStore::writeOut(Entry &entry)
{
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(workFileTemplate(QStringLiteral("paginas"), QStringLiteral(".raf")));
        if (!m_file->open()) fileError();
    }
    const QByteArray payload = qCompress(pageFields(entry.page), CompressionLevel);
    char head[HeaderBytes];
    head[0] = char(PageRecordType);
    qToBigEndian(quint32(payload.size()), head + 1);
    // Flushed at once: a full disk is then seen while the report is made, with the system's reason,
    // rather than when some later page is read back.
    if (!m_file->seek(m_end) || m_file->write(head, HeaderBytes) != HeaderBytes
        || m_file->write(payload) != payload.size() || !m_file->flush())
        fileError(writeFailureReason(*m_file));
    entry.offset = m_end;
    m_end += HeaderBytes + payload.size();
}

void PageStore::fileError() const
{
    fileError(m_file ? m_file->errorString() : QString());
}

void PageStore::fileError(const QString &reason) const
{
    const QString name = m_file ? QDir::toNativeSeparators(m_file->fileName()) : QDir::toNativeSeparators(QDir::tempPath());
    throw ReportError(QStringLiteral("Não foi possível guardar as páginas do relatório no arquivo temporário \"%1\": %2")
                          .arg(name, reason.isEmpty() ? QStringLiteral("falha de leitura ou gravação") : reason));
}

}  // namespace platform::report
