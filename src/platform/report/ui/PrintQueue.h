#pragma once
// The system's print queues (CUPS): which queue a report's printer name stands for, and the job that
// takes a finished print file to its queue.
//
// The library configures no printer of its own: the queues, the default queue and the print server are
// the system's, as Qt's print support sees them (`lpstat -p -d` lists them; CUPS_SERVER or the
// client.conf of CUPS points at another server).
#include <QString>

class QPrinter;

namespace platform::report {

// "Default" (any case) or no name: the report leaves the printer to the system's default queue.
bool isDefaultPrinterName(const QString &name);

// The queue that a report's printer name stands for: "Default" (any case) or no name is the system's
// default queue; any other name must be one of the system's queues. Throws ReportError with a message
// that names the printer (and the queues there are) when there is no such queue or no default.
QString resolvePrinterName(const QString &name);

// Points `printer` at the queue that `name` stands for (resolvePrinterName). QPrinter alone keeps the
// printer it had for a name it does not know, which would print on another printer: this throws.
void selectPrinter(QPrinter &printer, const QString &name);

// Sends `file`, a print file that `printer`'s print engine made, to the printer's queue as one job, with
// the printer's document name, copies, collation, paper, sides and orientation. Returns the server's job
// number. Throws ReportError with the server's reason when the job is refused.
int submitPrintFile(const QPrinter &printer, const QString &file);

}  // namespace platform::report
