#pragma once
// The R20 report's data gathering as the report run does it, for the scenario tests and the
// benchmark: the filters of the form, the staging of keys 1 to 4 through the database routines, the
// six queries bound the run's way (dates as whole days, switches 0/1, numbers as doubles) and opened
// through their client data sets on Global_Library->DBXConnection.
#include "platform/db/Query.h"
#include "reports/r20/R20Queries.h"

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

class R20DataRun {
public:
    explicit R20DataRun(platform::db::Connection *connection);

    // Stages keys 1 (typed orders, else those with outputs of the line and switched ranges), 3, 2 and
    // 4 (orders without outputs), in the run's order.
    void stage(const R20Filters &filters);
    // Opens the main data set (the current row is the first).
    void openRelatorio(const R20Filters &filters);
    // Opens both entries data sets for one production order and its production date.
    void openEntradas(const R20Filters &filters, const QVariant &op, const QVariant &dataProducao);
    // Opens the nomenclature query the grouping switch picks, for the production date of the main
    // data set's first row; true when it found entries named "CAPOTE".
    bool openNomenclatura(const R20Filters &filters);
    // The whole gathering of a report: stage, main data set, the entries of every production order
    // in it (as each order's group header does), the nomenclature flag.
    void runAll(const R20Filters &filters);

    platform::db::Query qRelatorio, qRelEntradas, qRelEntrTotalPorHabilit, qEntradasSemSaidas,
        qEntradasNomenclatura, qEntradasNomenclaturaHabilit;
    platform::db::ClientDataSet cdsRelatorio, cdsRelEntradas, cdsRelEntrTotalPorHabilit;
    bool ocorrenciaCapote = false;

private:
    void collectOrders(const R20Filters &filters);
    void stageOrdersWithoutOutputs(const R20Filters &filters);
    void bindEntries(platform::db::Query &query, const R20Filters &filters, const QVariant &dataProducao);
    int filtrarDestino = 0;
    int filtrarTipoPeca = 0;
    platform::db::Connection *m_connection;
};

// Every row of a data set as text, the chosen columns joined by "|" (NULL as "<null>", numbers in
// Oracle's shortest form, dates as dd/MM/yyyy).
QStringList rowsOf(platform::db::DataSet &dataSet, const QStringList &columns);
