#pragma once
// The R20 report's data as a workbook (.xlsx), for the plants' yield spreadsheets and the inspection
// service's follow-up: what one run of the report prints, typed (numbers as numbers in the report's
// formats, dates as dates), texts exactly as printed.
//
//   "Filtros"   the filter lines of the page header, as printed, and the issue date
//   "Saídas"    one row per output line of the report (a row of cds_Relatorio), in the report's order
//   "Totais"    the destination and production-order totals where the report prints them, as sums
//               over the rows of "Saídas"
//   "Entradas"  for every production order, the entries the report prints on its page (the sub-report
//               that the grouping switch chooses), queried again per order as the report does
//
// Every sheet but "Filtros" has its header row frozen, with filters on; columns are sized to their
// content.
#include <QString>

namespace r20 {

class TR20Layout;

struct R20PlanilhaResumo {
    int ordens = 0;    // production orders
    int saidas = 0;    // rows of "Saídas"
    int entradas = 0;  // rows of "Entradas"
    int totais = 0;    // rows of "Totais"
};

// Writes the workbook of the run whose data sets `layout` reads (the run has opened them) into
// `arquivo`. Runs the layout's before-print handler (the header's lines of this run), then goes
// through cds_Relatorio as the report does: before each production order, the layout's group header
// handler queries its entries again and chooses the sub-report. The file appears only when complete: a
// failure leaves no file and an older one as it was. A file that cannot be written fails before any
// data is read. Throws ReportError, or DbError from a re-query.
R20PlanilhaResumo gravaPlanilha(TR20Layout &layout, const QString &arquivo);

}  // namespace r20
