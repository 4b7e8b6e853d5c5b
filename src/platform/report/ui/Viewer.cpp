/*
 * Shows a report's pages as they are made and lets the user browse, search and print them. A run
 * reaches the viewer through its screen device: startDocument(), pageArrived() for each page, then
 * pagesDone(); setDocument() goes through the same steps for pages that already exist. Page
 * changes go through showPage(), which keeps the page view, thumbnails, outline, highlights and
 * status line in step. A search keeps match counts per page in m_hits and one running number in
 * m_match, which goToMatch() and showHighlights() turn back into a page and a mark. User actions
 * can arrive in the middle of a run, so the printing and status code looks at m_generating.
 */
#include "platform/report/ui/Viewer.h"

#include "platform/report/Archive.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/ui/OutlineList.h"
#include "platform/report/ui/PageView.h"
#include "platform/report/ui/PrintFlow.h"
#include "platform/report/ui/ThumbnailList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <utility>

namespace platform::report {

// The screen device: pages go into the viewer as soon as they are made. Between pages it lets the
// window paint and answer the user (at once after the first page, then a few times a second), so
// the first page shows while the rest is generated, and closing the window can stop the run.
class Viewer::ScreenDevice : public Device {
public:
    explicit ScreenDevice(Viewer *viewer) : m_viewer(viewer) {}

    void begin(const Document &) override
    {
        m_clock.start();
        // The viewer keeps the document after the run, so it takes the report's shared pointer,
        // not the reference passed in.
        m_viewer->startDocument(m_viewer->m_report ? m_viewer->m_report->documentInProgress() : nullptr);
    }
    void addPage(const Document &, int index) override
    {
        QPointer<Viewer> viewer = m_viewer;
        m_viewer->pageArrived(index);
        // With pages 30 ms apart, events are processed after the first page and then after about
        // every fourth, 120 ms later.
        if (index == 0 || m_clock.elapsed() >= 100) {
            QCoreApplication::processEvents();
            m_clock.restart();
        }
        if (!viewer) throw ReportCancelled();
    }
    void end(const Document &) override { m_viewer->pagesDone(true); }
    // As this is noexcept, an exception leaving pagesDone() here would end the process.
    void abort() noexcept override { m_viewer->pagesDone(false); }

private:
    Viewer *m_viewer;
    // Runs from the start of the document or from the last time events were processed.
    QElapsedTimer m_clock;
};

Viewer::Viewer(QWidget *parent)
    : QWidget(parent), m_screen(std::make_unique<ScreenDevice>(this)), m_view(new PageView(this)),
      m_thumbnails(new ThumbnailList(this)), m_outline(new OutlineList(this)), m_metrics(std::make_unique<TextMetrics>())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_outline->hide();
    layout->addWidget(m_outline);
    layout->addWidget(m_thumbnails);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);
    // The child widgets count pages from 0, the viewer from 1; the conversion is made in these
    // connections.
    connect(m_thumbnails, &ThumbnailList::pageClicked, this, [this](int index) { gotoPage(index + 1); });
    connect(m_view, &PageView::pagePainted, this, [this](int index) { emit pagePainted(index + 1); });
    connect(m_outline, &OutlineList::entryChosen, this, [this](int page, double y) {
        // The page comes first, since changing it scrolls to the top; the small rectangle then
        // brings the entry's line into view.
        gotoPage(page + 1);
        m_view->ensureVisible(QRectF(0, y, 1, 10));
    });
}

// The report is not owned but holds a pointer to the screen device, so the device is taken off
// before it is destroyed. The report must therefore outlive the viewer or be detached first with
// setReport(nullptr).
Viewer::~Viewer()
{
    if (m_report) {
        if (m_generating) m_report->cancel();
        m_report->removeDevice(m_screen.get());
    }
}

void Viewer::setReport(Report *report)
{
    // Setting the same report again changes nothing, so the device is not added twice.
    if (m_report == report) return;
    if (m_report) m_report->removeDevice(m_screen.get());
    m_report = report;
    if (m_report) {
        m_report->addDevice(m_screen.get());
        m_thumbnails->setVisible(m_report->previewThumbnails());
        setOutlineVisible(m_report->previewOutline());
    }
}

Report *Viewer::report() const { return m_report; }

void Viewer::setDocument(std::shared_ptr<const Document> document)
{
    startDocument(std::move(document));
    if (m_document) {
        // The index only feeds the text shown while generating, so -1 does here; the call fills
        // the lists, runs a kept search and shows page 1.
        pageArrived(-1);
        pagesDone(m_document->complete);
    }
}

void Viewer::openArchive(const QString &fileName)
{
    // Read before anything in the viewer changes: when this throws, the pages shown stay.
    auto document = std::make_shared<Document>(readArchive(fileName));
    m_thumbnails->setVisible(true);
    setDocument(std::move(document));
}

bool Viewer::generate()
{
    // A second run can be asked for while the first is still making pages, because events are
    // processed in between; it is refused.
    if (!m_report || m_generating) return false;
    m_report->setDeviceType(Report::DeviceType::Screen);
    return m_report->printToDevices();
}

void Viewer::cancel()
{
    if (m_generating && m_report) m_report->cancel();
}

// Resets position and matches but keeps the search text, so pageArrived() looks for the same text
// in the new pages.
void Viewer::startDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    // True only for the very document the report is producing now; an archive shown with a report
    // attached does not count as generating.
    m_generating = m_report && m_report->isGenerating() && m_document == m_report->documentInProgress();
    m_followLast = false;
    m_page = 0;
    m_view->setDocument(m_document);
    m_thumbnails->setDocument(m_document);
    m_outline->setDocument(m_document);
    // The search starts again on other pages.
    m_hits.clear();
    m_searched = 0;
    m_match = -1;
    if (m_generating) setStatus(QStringLiteral("Gerando o relatório..."));
    emit pageChanged();
}

void Viewer::pageArrived(int index)
{
    m_view->documentChanged();
    m_thumbnails->pagesAdded();
    m_outline->pagesAdded();
    // Only the pages not searched yet are looked at: with 3 searched and 4 made, the search starts
    // at index 3. Appending keeps m_hits in page order, so m_match still means the same match.
    // This comes before showPage(), which draws highlights from m_hits.
    if (!m_folded.isEmpty() && m_document && m_searched < pageCount()) {
        m_hits += m_document->textIndex().find(m_folded, m_searched);
        m_searched = pageCount();
    }
    if (m_followLast) showPage(pageCount());
    else if (m_page == 0 && pageCount() > 0) showPage(1, true);
    // The index is 0-based and the text names the page after it: index 0 gives page 2.
    if (m_generating) setStatus(generatingStatus(index + 2));
}

QString Viewer::generatingStatus(int nextPage) const
{
    QString status = nextPage > 0 ? QStringLiteral("Gerando página %1...").arg(nextPage) : m_status;
    if (nextPage > 0 && !m_folded.isEmpty()) status += QStringLiteral(" — ") + findStatus();
    const QString note = QStringLiteral(" A impressão começa quando a última página estiver pronta.");
    // With nextPage 0 the text starts from m_status, which may already carry the note; the check
    // keeps a second print request from adding it again.
    if (m_printWhenDone && !status.endsWith(note)) status += note;
    return status;
}

void Viewer::pagesDone(bool complete)
{
    // Remembered before the flag is cleared, to tell an interrupted run from an incomplete
    // document that was merely opened. The flag must be cleared before the texts below are built,
    // as findStatus() words them by it.
    const bool wasGenerating = m_generating;
    m_generating = false;
    if (!m_document) return;
    m_view->documentChanged();
    m_thumbnails->pagesAdded();
    m_outline->pagesAdded();
    if (m_followLast) showPage(pageCount());
    m_followLast = false;
    QString status = pageStatus();
    if (!complete && wasGenerating) status += QStringLiteral(" (geração interrompida)");
    // Read and cleared in one step, so a request does not carry over to a later run, whether this
    // one was complete or not.
    const bool printNow = std::exchange(m_printWhenDone, false);
    if (printNow && !complete && wasGenerating) status += QStringLiteral("; o relatório incompleto não foi impresso");
    setStatus(status);
    // From the event loop: the run that made the pages is over by then.
    if (printNow && complete) QMetaObject::invokeMethod(this, [this] { print(); }, Qt::QueuedConnection);
}

QString Viewer::pageStatus() const
{
    if (pageCount() == 0) return QStringLiteral("Nenhuma página");
    const QString page = QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount());
    return m_folded.isEmpty() ? page : page + QStringLiteral(" — ") + findStatus();
}

// Both callers ask for this text only while a search is on.
QString Viewer::findStatus() const
{
    const QString quoted = QStringLiteral("\"%1\"").arg(m_findText);
    const int total = matchCount();
    if (total == 0)
        return m_generating ? QStringLiteral("%1 não encontrado nas páginas já geradas").arg(quoted)
                            : QStringLiteral("%1 não encontrado no relatório").arg(quoted);
    // There are matches but none is current, as when they turned up in pages made after find() had
    // found nothing.
    if (m_match < 0) return QStringLiteral("%1: %2 ocorrência(s); F3 vai à próxima").arg(quoted).arg(total);
    QString status = QStringLiteral("%1: %2 de %3").arg(quoted).arg(m_match + 1).arg(total);
    // A wrap is reported only with two matches or more, so match 0 can only mean going forward
    // past the end.
    if (m_wrapped) status += m_match == 0 ? QStringLiteral(" (de volta ao início)") : QStringLiteral(" (de volta ao fim)");
    return status;
}

// Counts matches, not pages: 2 on one page and 3 on another give 5.
int Viewer::matchCount() const
{
    int total = 0;
    for (const TextIndex::PageHits &h : m_hits) total += h.count;
    return total;
}

void Viewer::find(const QString &text)
{
    m_findText = text;
    m_folded = foldForSearch(text);
    m_hits.clear();
    m_searched = 0;
    m_match = -1;
    m_wrapped = false;
    // Text of blanks alone ends the search instead of matching the gaps between words.
    if (m_folded.trimmed().isEmpty()) return clearFind();
    if (m_document) {
        m_hits = m_document->textIndex().find(m_folded);
        m_searched = pageCount();
    }
    // The first match on the page shown or after it; else the first of the report.
    int before = 0;
    // Example: 2 matches on page 1, 3 on page 5, page 3 shown. Page 1 is skipped and before
    // becomes 2; page 5 qualifies, so m_match is 2, the third of five.
    for (const TextIndex::PageHits &h : std::as_const(m_hits)) {
        if (h.page + 1 >= m_page) {
            m_match = before;
            break;
        }
        before += h.count;
    }
    if (m_match < 0 && !m_hits.isEmpty()) m_match = 0;
    if (m_match < 0) {
        // Takes away the marks an earlier search left on the page.
        showHighlights();
        setStatus(m_generating ? generatingStatus(pageCount() + 1) : pageStatus());
        return;
    }
    goToMatch(false);
}

void Viewer::findNext()
{
    if (m_folded.isEmpty()) return;
    const int total = matchCount();
    if (total == 0) return setStatus(m_generating ? generatingStatus(pageCount() + 1) : pageStatus());
    // From -1 this goes to match 0 without wrapping; from 4 of 5 matches it wraps to 0. During a
    // run the total covers the pages made so far, so it wraps there.
    const bool wrapped = m_match + 1 >= total;
    m_match = wrapped ? 0 : m_match + 1;
    goToMatch(wrapped && total > 1);
}

void Viewer::findPrevious()
{
    if (m_folded.isEmpty()) return;
    const int total = matchCount();
    if (total == 0) return setStatus(m_generating ? generatingStatus(pageCount() + 1) : pageStatus());
    // With no current match (-1) it goes to the last one, just as from match 0.
    const bool wrapped = m_match <= 0;
    m_match = wrapped ? total - 1 : m_match - 1;
    goToMatch(wrapped && total > 1);
}

void Viewer::clearFind()
{
    m_findText.clear();
    m_folded.clear();
    m_hits.clear();
    m_searched = 0;
    m_match = -1;
    m_view->setHighlights({}, -1);
    // During a run the status is left alone; the next page to arrive rewrites it.
    if (!m_generating) setStatus(pageStatus());
}

void Viewer::goToMatch(bool wrapped)
{
    m_wrapped = wrapped;
    int before = 0;
    for (const TextIndex::PageHits &h : std::as_const(m_hits)) {
        // With 2 matches on page 1 and 3 on page 5, match 3 is not below 2 but is below 2 + 3, so
        // page 5 is shown.
        if (m_match < before + h.count) {
            // Otherwise the next page to arrive would take the user away from the match.
            m_followLast = false;
            showPage(h.page + 1);
            // Needed even after showPage(), which returns early when the match is on the page
            // already shown.
            showHighlights();
            const QList<QRectF> marks = m_view->highlights();
            const int current = m_view->currentHighlight();
            // An unreadable page has no marks although its matches are counted, so the position is
            // checked first.
            if (current >= 0 && current < marks.size()) m_view->ensureVisible(marks.at(current));
            break;
        }
        before += h.count;
    }
    setStatus(m_generating ? generatingStatus(pageCount() + 1) : pageStatus());
}

void Viewer::showHighlights()
{
    // The matches of the page shown, found again on the page itself in the order the index counts them.
    if (m_folded.isEmpty() || !m_document || m_page <= 0) return m_view->setHighlights({}, -1);
    int before = 0;
    const TextIndex::PageHits *onPage = nullptr;
    for (const TextIndex::PageHits &h : std::as_const(m_hits)) {
        if (h.page == m_page - 1) {
            onPage = &h;
            break;
        }
        before += h.count;
    }
    if (!onPage) return m_view->setHighlights({}, -1);
    QList<QRectF> marks;
    try {
        const Page page = m_document->page(m_page - 1);
        for (const TextMatch &m : matchesOnPage(page, m_folded)) marks.append(matchRect(page, *m_document, m, *m_metrics));
    } catch (const ReportError &) {
        // the page could not be read back: it shows blank, with nothing to mark
    }
    // Turns the report-wide number into one on this page: match 3 with 2 matches before is mark 1.
    // When the current match is on another page, no mark is the stronger one.
    const int current = m_match >= before && m_match < before + onPage->count ? m_match - before : -1;
    m_view->setHighlights(marks, current);
}

void Viewer::setOutlineVisible(bool on)
{
    // isVisibleTo() answers rightly even before the window itself is shown, when isVisible() would
    // be false.
    if (m_outline->isVisibleTo(this) == on) return;
    m_outline->setVisible(on);
    emit outlineVisibleChanged(on);
}

bool Viewer::isOutlineVisible() const { return m_outline->isVisibleTo(this); }

int Viewer::pageCount() const { return m_document ? m_document->pageCount() : 0; }

void Viewer::setStatus(const QString &text)
{
    // Callers set the same text freely; the signal goes out only on a real change.
    if (text == m_status) return;
    m_status = text;
    emit statusChanged();
}

void Viewer::showPage(int page, bool force)
{
    // Must come before the clamp, whose upper bound may not be below its lower one.
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    if (page == m_page && !force) return;
    m_page = page;
    m_view->setPage(page - 1);
    m_view->verticalScrollBar()->setValue(0);
    m_thumbnails->setCurrentPage(page - 1);
    m_outline->setCurrentPage(page - 1);
    // Reads m_page, as pageStatus() does, so both come after it is set.
    showHighlights();
    if (!m_generating) setStatus(pageStatus());
    emit pageChanged();
}

// Going past either end needs no check here: page 0 from priorPage() is clamped to 1 by
// showPage().
void Viewer::firstPage() { gotoPage(1); }
void Viewer::priorPage() { gotoPage(m_page - 1); }
void Viewer::nextPage() { gotoPage(m_page + 1); }

void Viewer::lastPage()
{
    // While pages are still being made, the last page is the one still to come: the viewer follows
    // the pages as they arrive until the last one, unless the user goes elsewhere.
    m_followLast = m_generating;
    showPage(pageCount());
}

void Viewer::gotoPage(int page)
{
    // Cleared here and not in showPage(), which pageArrived() itself uses to follow the pages.
    m_followLast = false;
    showPage(page);
}

void Viewer::setZoomSetting(ZoomSetting zoom)
{
    m_zoom = zoom;
    const PageView::Zoom mode = zoom == ZoomSetting::PageWidth   ? PageView::Zoom::PageWidth
                                : zoom == ZoomSetting::WholePage ? PageView::Zoom::WholePage
                                                                 : PageView::Zoom::Percentage;
    // The percentage is passed in each mode and kept in m_percentage, so switching back to it
    // restores the last value.
    m_view->setZoom(mode, m_percentage);
}

void Viewer::setZoomPercentage(int percentage)
{
    m_percentage = std::clamp(percentage, 1, 1000);
    setZoomSetting(ZoomSetting::Percentage);
}

double Viewer::scale() const { return m_view->scale(); }

QScrollBar *Viewer::verticalBar() const { return m_view->verticalScrollBar(); }
QScrollBar *Viewer::horizontalBar() const { return m_view->horizontalScrollBar(); }
int Viewer::verticalRange() const { return m_view->contentSize().height(); }
int Viewer::horizontalRange() const { return m_view->contentSize().width(); }
int Viewer::clientHeight() const { return m_view->viewport()->height(); }
int Viewer::clientWidth() const { return m_view->viewport()->width(); }

bool Viewer::print()
{
    if (m_generating) {
        // Asked for while the pages are still being made: the whole report prints once the last
        // one is there, and the status line says so until then.
        m_printWhenDone = true;
        setStatus(generatingStatus());
        return false;
    }
    // True only while an earlier call is still on the stack.
    if (m_printing) {
        setStatus(QStringLiteral("Imprimindo... (a impressão anterior ainda não terminou)"));
        return false;
    }
    m_printing = true;
    // Captures the status before it is replaced below and puts it back on every way out,
    // exceptions included.
    const auto restore = qScopeGuard([this, status = m_status] {
        m_printing = false;
        if (m_report) m_report->setDeviceType(Report::DeviceType::Screen);
        setStatus(status);
    });

    const PrintOptions options = m_report ? PrintOptions::of(*m_report) : PrintOptions();
    setStatus(QStringLiteral("Imprimindo..."));
    // What is on the screen is what gets printed: the pages already made, when the run was complete
    // (or when they came from an archive and there is no report to run again).
    if (m_document && (m_document->complete || !m_report)) return printDocument(*m_document, options, window());
    // Reached without a report only when there is no document either: nothing to print.
    if (!m_report) return false;
    m_report->setDeviceType(Report::DeviceType::Printer);
    // The report runs again for the printer; the viewer keeps showing the pages it has.
    m_report->removeDevice(m_screen.get());
    // Guards run in reverse order: the screen device is attached again first, then the device type
    // goes back to Screen.
    const auto reattach = qScopeGuard([this] {
        if (m_report) m_report->addDevice(m_screen.get());
    });
    // The qualified name is needed: inside the class, print alone means this method.
    return platform::report::print(*m_report);
}

}  // namespace platform::report
