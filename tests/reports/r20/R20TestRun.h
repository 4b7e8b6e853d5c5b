#pragma once
// What the R20 scenario tests and the benchmark choose on the filter form, in their own terms, turned
// into the form's values for the report's real run (r20::TR20Run); the rows of a data set as text.
#include "reports/r20/R20Run.h"

#include <QDate>
#include <QStringList>

// What the user chose on the form.
struct R20Filters {
    int linha = 0;  // 0: "<Todas>"
    QDate producaoInicio, producaoFim;
    bool filtrarDataProducao = true;
    QDate abateInicio, abateFim;
    bool filtrarDataAbate = false;
    QList<int> tiposPeca;       // ticked piece types (1, 2, 3)
    QList<int> ordens;          // production orders typed in the memo; empty: collected
    QStringList destinos;       // destination codes typed in the memo
    double produto = 0;         // 0: "<Todos>"
    bool quebraLoteEua = false;
    bool agruparHabilitacao = false;
};

// The form's values for these choices: the memos one value per line.
r20::R20Filtros filtrosDe(const R20Filters &filters);

// Goes through the main data set's production orders as the report's group header does: for the first
// row of each order, the entries of that order are queried again.
void percorreOrdens(r20::TR20Run &run);

// Every row of a data set as text, the chosen columns joined by "|" (NULL as "<null>", numbers in
// Oracle's shortest form, dates as dd/MM/yyyy).
QStringList rowsOf(platform::db::DataSet &dataSet, const QStringList &columns);
