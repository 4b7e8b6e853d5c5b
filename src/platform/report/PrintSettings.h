#pragma once
// The print settings of a report, with the defaults every report starts with.
#include <QString>

namespace platform::report {

// The print settings a report starts with, which its print dialog offers (and offers for pages
// opened from an archive, which have no report).
struct PrintSettings {
    QString documentName = QStringLiteral("Report");
    QString printerName = QStringLiteral("Default");  // the system's default printer
    bool allowPrintToFile = true;
    bool allowPrintToArchive = true;
    QString pdfFileName = QStringLiteral("($MyDocuments)/Report.pdf");
    QString archiveFileName = QStringLiteral("($MyDocuments)/ReportArchive.raf");
    QString spreadsheetFileName = QStringLiteral("($MyDocuments)/Report.xlsx");
};

}  // namespace platform::report
