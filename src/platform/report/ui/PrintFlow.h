#pragma once
// Printing through the engine's print dialog: the user picks the destination and pages, the pages go
// to a printer, a PDF file or an archive file, with a progress window that can cancel; or the options'
// spreadsheet writer writes its workbook (no page is produced).
#include "platform/report/ui/PrintDialog.h"

#include <functional>

namespace platform::report {

// Sends pages to a device (by running the report, or from pages already generated); returns false
// when cancelled.
using PageProducer = std::function<bool(Device &device, PageRange range)>;

// Shows the print dialog, then produces the pages into the chosen device, or calls the spreadsheet
// writer with the chosen file. Returns false when the user cancelled the dialog or the progress window. Errors (a file that cannot be written, a
// handler's failure) are thrown after the device has removed what it had started.
bool printWithDialog(const PrintOptions &options, int pageCount, QWidget *parent, const PageProducer &produce);

// Sends the pages of an already generated document through the print dialog.
bool printDocument(const Document &document, const PrintOptions &options, QWidget *parent);

// The report's device type's action: Screen generates into its attached devices (printToDevices());
// Printer shows the print dialog over the active window, then runs the report into the chosen device
// or writes the workbook. Returns false when the run or the dialog was cancelled.
bool print(Report &report);

}  // namespace platform::report
