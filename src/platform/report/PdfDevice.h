#pragma once
// Writes pages to a PDF file (text as text, fonts embedded as subsets, each picture once), with the
// document's information and its outline as bookmarks (PdfInfo.h). The file
// appears only when the run ends well: it is written to a temporary file beside it and renamed at the
// end, so a failed or cancelled run leaves nothing behind (and keeps an older file of that name).
#include "platform/report/Device.h"

#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace platform::report {

class PagePainter;
class TailRecorder;
struct PdfBookmark;

class PdfDevice : public Device {
public:
    explicit PdfDevice(const QString &fileName);
    ~PdfDevice() override;

    void begin(const Document &document) override;
    void addPage(const Document &document, int index) override;
    void end(const Document &document) override;
    void abort() noexcept override;

    QString fileName() const { return m_fileName; }

private:
    static constexpr int PagesPerBatch = 16;
    void paintPending();
    void release() noexcept;
    QList<PdfBookmark> bookmarks(const Document &document) const;

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<TailRecorder> m_recorder;  // between the writer and the file: where the trailer is
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PagePainter> m_pagePainter;
    bool m_firstPage = true;
    QList<int> m_pending;  // pages received and not painted yet
    QList<int> m_pages;    // every page received, in order: the PDF's pages
};

}  // namespace platform::report
