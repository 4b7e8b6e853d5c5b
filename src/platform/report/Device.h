#pragma once
// Where generated pages go: the screen (the viewer), a printer, a PDF file, an archive file.
#include "platform/report/PageModel.h"

namespace platform::report {

// Pages to send to a device, 1-based and inclusive; 0 for `last` means "to the end".
struct PageRange {
    int first = 1;
    int last = 0;
    bool contains(int page) const { return page >= first && (last == 0 || page <= last); }
    bool isAll() const { return first <= 1 && last == 0; }
};

class Device {
public:
    virtual ~Device() = default;
    // Called once before the first page; `document` has its page size and title set. May throw
    // ReportError (a file that cannot be created).
    virtual void begin(const Document &document) { Q_UNUSED(document); }
    // Called for each page in order, as soon as the page is complete. `index` is 0-based
    // (document.page(index)); the fonts and pictures of the page are already in `document`.
    virtual void addPage(const Document &document, int index) = 0;
    // Called after the last page: the output is made final (a file is committed). May throw.
    virtual void end(const Document &document) { Q_UNUSED(document); }
    // Called instead of end() when the run failed or was cancelled: nothing half-written is kept.
    virtual void abort() noexcept {}
};

// Sends the pages of a document that is already generated to a device (printing what the viewer
// shows, or an archive opened again). Throws what the device throws; aborts the device then. A range
// that holds no page of the document is refused (ReportError) before the device starts.
void writeDocument(const Document &document, Device &device, PageRange range = {});

// The message for a page range that holds no page of the report.
QString noPagesInRange(PageRange range, int pageCount);

}  // namespace platform::report
