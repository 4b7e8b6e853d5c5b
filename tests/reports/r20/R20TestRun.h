#pragma once
// What the R20 scenario tests and the benchmarks share: their starting filter value for the report's
// real run (r20::TR20Run), the walk through the orders, the rows of a data set as text.
#include "reports/r20/R20Run.h"

#include <QDate>
#include <QStringList>

// The form's defaults on `dia` (production range that day, slaughter range the day before, off) with
// no piece type ticked (no piece-type filter): where the scenario tests and the benchmarks start from.
r20::R20Filtros filtrosSemTipoDePeca(const QDate &dia);

// Goes through the main data set's production orders as the report's group header does: for the first
// row of each order, the entries of that order are queried again.
void percorreOrdens(r20::TR20Run &run);

// Every row of a data set as text, the chosen columns joined by "|" (NULL as "<null>", numbers in
// Oracle's shortest form, dates as dd/MM/yyyy with the time of day when it is not midnight).
QStringList rowsOf(platform::db::DataSet &dataSet, const QStringList &columns);
