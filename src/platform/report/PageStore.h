#pragma once
// Where a Document keeps its pages. Only a window of them stays in memory: the pages added last (the
// devices paint them as they come) and the pages read last (the viewer shows them again and again).
// A page that leaves the window is written once to a temporary file, as a page record of the report
// archive (Archive.h), and read back from there when it is asked for again. A report shorter than the
// window never touches the disk. The temporary file is removed with the store.
#include "platform/report/PageModel.h"

#include <memory>

class QTemporaryFile;

namespace platform::report {

class PageStore {
public:
    // Pages kept in memory: enough for the devices that paint a few pages at a time (PDF batches of
    // 16) and for paging back and forth in the viewer.
    static constexpr int DefaultWindow = 32;

    explicit PageStore(int window = DefaultWindow);
    ~PageStore();

    int count() const { return int(m_entries.size()); }
    void append(Page &&page);
    // Page `index`, from memory or read back from the temporary file (which `document` validates:
    // its fonts and pictures). Throws ReportError when the file cannot be written or read.
    Page page(int index, const Document &document);

    int window() const { return m_window; }
    int residentCount() const { return int(m_used.size()); }
    qint64 fileSize() const;  // bytes in the temporary file; 0 while it does not exist

private:
    struct Entry {
        qint64 offset = -1;  // of its record in the temporary file; -1 while not written
        Page page;           // items empty while out of memory
        bool resident = false;
    };
    void touch(int index);
    void makeRoom();
    void writeOut(Entry &entry);
    [[noreturn]] void fileError() const;
    [[noreturn]] void fileError(const QString &reason) const;

    int m_window;
    QList<Entry> m_entries;
    QList<int> m_used;  // resident pages, least recently used first
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_end = 0;  // where the next record goes
};

}  // namespace platform::report
