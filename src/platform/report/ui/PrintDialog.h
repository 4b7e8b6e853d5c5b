#pragma once
// The report engine's own print dialog: where the pages go (a printer, a PDF file or an archive
// file), which pages, and how many copies; or, for a report that has a spreadsheet writer, a workbook
// of its data instead of pages.
#include "platform/report/Device.h"
#include "platform/report/PrintSettings.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace platform::report {

class Report;

// What the dialog offers, taken from the report (or a report's defaults for pages opened from an
// archive).
struct PrintOptions : PrintSettings {
    // Writes the workbook into the chosen file; empty: no workbook is offered.
    std::function<void(const QString &fileName)> spreadsheetWriter;

    static PrintOptions of(const Report &report);
};

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    enum class Destination { Printer, PdfFile, ArchiveFile, SpreadsheetFile };

    // `pageCount` bounds the page range when the pages are known (0: not known yet).
    PrintDialog(const PrintOptions &options, int pageCount, QWidget *parent = nullptr);

    Destination destination() const;
    QString printerName() const;
    QString fileName() const;  // absolute, for the file destinations
    PageRange pageRange() const;  // all pages for a workbook
    int copies() const;

    void accept() override;  // checks the choices; a wrong one is shown and the dialog stays

private:
    void destinationChanged();
    void browse();

    PrintOptions m_options;
    QRadioButton *m_toPrinter;
    QComboBox *m_printers;
    QRadioButton *m_toPdf;
    QRadioButton *m_toArchive;
    QRadioButton *m_toSpreadsheet;
    QLineEdit *m_file;
    QToolButton *m_browse;
    QGroupBox *m_pages;
    QRadioButton *m_allPages;
    QRadioButton *m_somePages;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QSpinBox *m_copies;
    bool m_fileEdited = false;
};

}  // namespace platform::report
