#pragma once
// The R20 report onto a printer without any window, for a plant's scheduled jobs: the report of
// R20Exportacao.h through the printer device (the UI library's: it needs Qt's printing).
#include <QString>

namespace r20 {

// The same report on paper: sent to the print server's queue `fila` ("Default" or empty: the system's
// default queue) as one job, through the printer device. Returns the number of pages printed. A queue
// that does not exist, like bad filter text, fails before any query runs; a failure prints nothing.
int imprimeRelatorio(const QString &filtros, const QString &fila);

}  // namespace r20
