#pragma once
// The R20 report into a file without any window, for a plant's scheduled jobs (onto a printer: see
// R20Impressao.h): the filter value the form would hold (its defaults, then the text), and the same
// run, layout and devices as a click on Imprime that chose a file. No widget is made.
#include <QString>

namespace r20 {

// Takes the filters of `filtros` (see R20FiltrosTexto.h) over the filter form's defaults, the dates it
// does not set from the server's clock (completaFiltros(): the line must be in the line list, the
// product must exist), runs the report and writes it to `arquivo`: ".pdf" a PDF file, ".raf" a report
// archive, ".xlsx" a workbook of the run's data (see R20Planilha.h). Returns the number of pages
// written (a workbook has none: 0). Throws platform::Error (DbError, ReportError or a failure of
// neither) with a message for the user; bad filter text and a file that cannot be written fail before
// any query runs, and a failure never leaves a file behind.
int exportaRelatorio(const QString &filtros, const QString &arquivo);

// Writes a report archive as a PDF file. Returns the number of pages.
int converteArquivo(const QString &arquivoRaf, const QString &arquivoPdf);

}  // namespace r20
