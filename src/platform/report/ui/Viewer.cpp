#include "platform/report/ui/Viewer.h"

#include "platform/report/Archive.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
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
        m_viewer->startDocument(m_viewer->m_report ? m_viewer->m_report->documentInProgress() : nullptr);
    }
    void addPage(const Document &, int index) override
    {
        QPointer<Viewer> viewer = m_viewer;
        m_viewer->pageArrived(index);
        if (index == 0 || m_clock.elapsed() >= 100) {
            QCoreApplication::processEvents();
            m_clock.restart();
        }
        if (!viewer) throw ReportCancelled();
    }
    void end(const Document &) override { m_viewer->pagesDone(true); }
    void abort() noexcept override { m_viewer->pagesDone(false); }

private:
    Viewer *m_viewer;
    QElapsedTimer m_clock;
};

Viewer::Viewer(QWidget *parent)
    : QWidget(parent), m_screen(std::make_unique<ScreenDevice>(this)), m_view(new PageView(this)),
      m_thumbnails(new ThumbnailList(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_thumbnails);
    layout->addWidget(m_view, 1);
    setFocusProxy(m_view);
    connect(m_thumbnails, &ThumbnailList::pageClicked, this, [this](int index) { gotoPage(index + 1); });
    connect(m_view, &PageView::pagePainted, this, [this](int index) { emit pagePainted(index + 1); });
}

Viewer::~Viewer()
{
    if (m_report) {
        if (m_generating) m_report->cancel();
        m_report->removeDevice(m_screen.get());
    }
}

void Viewer::setReport(Report *report)
{
    if (m_report == report) return;
    if (m_report) m_report->removeDevice(m_screen.get());
    m_report = report;
    if (m_report) {
        m_report->addDevice(m_screen.get());
        m_thumbnails->setVisible(m_report->previewThumbnails());
    }
}

Report *Viewer::report() const { return m_report; }

void Viewer::setDocument(std::shared_ptr<const Document> document)
{
    startDocument(std::move(document));
    if (m_document) {
        pageArrived(-1);
        pagesDone(m_document->complete);
    }
}

void Viewer::openArchive(const QString &fileName)
{
    auto document = std::make_shared<Document>(readArchive(fileName));
    m_thumbnails->setVisible(true);
    setDocument(std::move(document));
}

bool Viewer::generate()
{
    if (!m_report || m_generating) return false;
    m_report->setDeviceType(Report::DeviceType::Screen);
    return m_report->printToDevices();
}

void Viewer::cancel()
{
    if (m_generating && m_report) m_report->cancel();
}

void Viewer::startDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    m_generating = m_report && m_report->isGenerating() && m_document == m_report->documentInProgress();
    m_followLast = false;
    m_page = 0;
    m_view->setDocument(m_document);
    m_thumbnails->setDocument(m_document);
    if (m_generating) setStatus(QStringLiteral("Gerando o relatório..."));
    emit pageChanged();
}

void Viewer::pageArrived(int index)
{
    m_view->documentChanged();
    m_thumbnails->pagesAdded();
    if (m_followLast) showPage(pageCount());
    else if (m_page == 0 && pageCount() > 0) showPage(1, true);
    if (m_generating) setStatus(generatingStatus(index + 2));
}

QString Viewer::generatingStatus(int nextPage) const
{
    QString status = nextPage > 0 ? QStringLiteral("Gerando página %1...").arg(nextPage) : m_status;
    const QString note = QStringLiteral(" A impressão começa quando a última página estiver pronta.");
    if (m_printWhenDone && !status.endsWith(note)) status += note;
    return status;
}

void Viewer::pagesDone(bool complete)
{
    const bool wasGenerating = m_generating;
    m_generating = false;
    if (!m_document) return;
    m_view->documentChanged();
    m_thumbnails->pagesAdded();
    if (m_followLast) showPage(pageCount());
    m_followLast = false;
    QString status = pageStatus();
    if (!complete && wasGenerating) status += QStringLiteral(" (geração interrompida)");
    const bool printNow = std::exchange(m_printWhenDone, false);
    if (printNow && !complete && wasGenerating) status += QStringLiteral("; o relatório incompleto não foi impresso");
    setStatus(status);
    // From the event loop: the run that made the pages is over by then.
    if (printNow && complete) QMetaObject::invokeMethod(this, [this] { print(); }, Qt::QueuedConnection);
}

QString Viewer::pageStatus() const
{
    if (pageCount() == 0) return QStringLiteral("Nenhuma página");
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount());
}

int Viewer::pageCount() const { return m_document ? m_document->pageCount() : 0; }

void Viewer::setStatus(const QString &text)
{
    if (text == m_status) return;
    m_status = text;
    emit statusChanged();
}

void Viewer::showPage(int page, bool force)
{
    if (pageCount() == 0) return;
    page = std::clamp(page, 1, pageCount());
    if (page == m_page && !force) return;
    m_page = page;
    m_view->setPage(page - 1);
    m_view->verticalScrollBar()->setValue(0);
    m_thumbnails->setCurrentPage(page - 1);
    if (!m_generating) setStatus(pageStatus());
    emit pageChanged();
}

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
    m_followLast = false;
    showPage(page);
}

void Viewer::setZoomSetting(ZoomSetting zoom)
{
    m_zoom = zoom;
    const PageView::Zoom mode = zoom == ZoomSetting::PageWidth   ? PageView::Zoom::PageWidth
                                : zoom == ZoomSetting::WholePage ? PageView::Zoom::WholePage
                                                                 : PageView::Zoom::Percentage;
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
    if (m_printing) {
        setStatus(QStringLiteral("Imprimindo... (a impressão anterior ainda não terminou)"));
        return false;
    }
    m_printing = true;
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
    if (!m_report) return false;
    m_report->setDeviceType(Report::DeviceType::Printer);
    // The report runs again for the printer; the viewer keeps showing the pages it has.
    m_report->removeDevice(m_screen.get());
    const auto reattach = qScopeGuard([this] {
        if (m_report) m_report->addDevice(m_screen.get());
    });
    return platform::report::print(*m_report);
}

}  // namespace platform::report
