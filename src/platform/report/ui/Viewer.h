#pragma once
// The report viewer: shows a report's pages as they are generated (its screen device), with page
// thumbnails beside the page, navigation, zoom and a scroll box, and prints what it shows.
//
// Page numbers are 1-based, counted over the whole report. The scroll box speaks in pixels: a bar's
// range is the height (width) of the page and its dead space at the current zoom, its position runs
// from 0 to range minus the client height (width).
#include "platform/report/Device.h"
#include "platform/report/TextSearch.h"

#include <QWidget>
#include <memory>

class QScrollBar;

namespace platform::report {

class OutlineList;
class PageView;
class Report;
class TextMetrics;
class ThumbnailList;

class Viewer : public QWidget {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit Viewer(QWidget *parent = nullptr);
    ~Viewer() override;

    // Attaches the viewer to the report as its screen device. The report is not owned.
    void setReport(Report *report);
    Report *report() const;
    // Shows pages that are already generated (an archive opened again).
    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_document; }
    // Opens an archive file; throws ReportError when it cannot be read.
    void openArchive(const QString &fileName);

    // Generates the attached report into the viewer (and its other devices). Returns false when
    // cancelled. While it runs, the pages already made can be seen and browsed.
    bool generate();
    bool isGenerating() const { return m_generating; }
    void cancel();  // stops a generation under way

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();  // while generating: the last page made, then each new one until the end
    void gotoPage(int page);
    int absolutePageNo() const { return m_page; }  // 0 while there is no page
    int pageCount() const;

    ZoomSetting zoomSetting() const { return m_zoom; }
    void setZoomSetting(ZoomSetting zoom);
    int zoomPercentage() const { return m_percentage; }
    void setZoomPercentage(int percentage);  // also switches to the percentage setting
    double scale() const;                    // pixels per mm

    QScrollBar *verticalBar() const;
    QScrollBar *horizontalBar() const;
    int verticalRange() const;
    int horizontalRange() const;
    int clientHeight() const;
    int clientWidth() const;

    QString statusText() const { return m_status; }

    // Prints what the viewer shows through the engine's print dialog (printer, PDF or archive file).
    // The report goes to the printer device for this and back to the screen afterwards; the pages
    // shown stay as they are. Returns false when the user cancelled. Asked for while the pages are
    // being made, it returns false at once and prints the whole report when the last page is made
    // (the status line says so meanwhile); a run that stops early prints nothing.
    bool print();

    PageView *pageView() const { return m_view; }
    ThumbnailList *thumbnails() const { return m_thumbnails; }
    OutlineList *outline() const { return m_outline; }

    // Finding a text in every page, those made and those still to come, as the pages show it, case
    // and accents ignored (TextSearch.h). find() starts a search and shows the first match from the
    // page shown on; findNext() and findPrevious() go through the matches of the whole report and
    // round from the last to the first. The matches of the page shown are highlighted, the current
    // one stronger, and the status line says which of how many it is, or that there is none.
    void find(const QString &text);
    void findNext();
    void findPrevious();
    void clearFind();
    QString findText() const { return m_findText; }
    int matchCount() const;                            // in the pages made so far
    int currentMatch() const { return m_match + 1; }  // 1-based; 0: none

    // The outline beside the pages; at first as the report asks (Report::previewOutline).
    void setOutlineVisible(bool on);
    bool isOutlineVisible() const;

signals:
    void pageChanged();
    void statusChanged();
    void pagePainted(int page);  // a page was painted on the screen
    void outlineVisibleChanged(bool visible);

private:
    class ScreenDevice;
    friend class ScreenDevice;

    void setStatus(const QString &text);
    void showPage(int page, bool force = false);
    void startDocument(std::shared_ptr<const Document> document);
    void pageArrived(int index);
    void pagesDone(bool complete);
    QString pageStatus() const;
    QString generatingStatus(int nextPage = 0) const;  // 0: the page under way stays as shown
    QString findStatus() const;                         // empty without a search
    void goToMatch(bool wrapped);
    void showHighlights();

    Report *m_report = nullptr;
    std::unique_ptr<ScreenDevice> m_screen;
    std::shared_ptr<const Document> m_document;
    PageView *m_view;
    ThumbnailList *m_thumbnails;
    OutlineList *m_outline;
    std::unique_ptr<TextMetrics> m_metrics;  // where a match lies on its line
    QString m_findText;
    QString m_folded;                    // m_findText as compared; empty: no search
    QList<TextIndex::PageHits> m_hits;  // pages with matches, of the first m_searched pages
    int m_searched = 0;
    int m_match = -1;  // 0-based over the whole report
    bool m_wrapped = false;
    int m_page = 0;
    ZoomSetting m_zoom = ZoomSetting::PageWidth;
    int m_percentage = 100;
    QString m_status;
    bool m_generating = false;
    bool m_followLast = false;  // lastPage() during generation: show each page as it arrives
    bool m_printing = false;
    bool m_printWhenDone = false;  // print() during generation: print once the last page is made
};

}  // namespace platform::report
