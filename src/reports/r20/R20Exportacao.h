#pragma once
// The R20 report into a file or onto a printer without any window, for a plant's scheduled jobs: the same filter form
// (made, never shown), run, layout and devices as a click on Imprime that chose a file.
#include <QString>

class QWidget;

namespace r20 {

// Makes the filter form, gives it the defaults it takes when shown (line list, dates from the server's
// clock), then the filters of `filtros` (see R20FiltrosTexto.h), runs the report and writes it to
// `arquivo`: ".pdf" a PDF file, ".raf" a report archive, ".xlsx" a workbook of the run's data (see
// R20Planilha.h). Returns the number of pages written (a workbook has none: 0).
// Throws platform::Error (DbError, ReportError or a failure of neither) with a message for the user; bad filter text and a file that cannot be
// written fail before any query runs, and a failure never leaves a file behind.
int exportaRelatorio(const QString &filtros, const QString &arquivo, QWidget *owner = nullptr);

// The same report on paper: sent to the print server's queue `fila` ("Default" or empty: the system's
// default queue) as one job, through the printer device. Returns the number of pages printed. A queue
// that does not exist, like bad filter text, fails before any query runs; a failure prints nothing.
int imprimeRelatorio(const QString &filtros, const QString &fila, QWidget *owner = nullptr);

// Writes a report archive as a PDF file. Returns the number of pages.
int converteArquivo(const QString &arquivoRaf, const QString &arquivoPdf);

}  // namespace r20
