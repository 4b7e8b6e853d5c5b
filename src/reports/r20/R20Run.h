#pragma once
// The data side of an R20 run: the report's queries and client data sets on Global_Library's
// connection, the staging of the four CLAUSULA_IN keys, the parameters of each query in the order the
// report binds them, and the per-order re-query of the entries that the production-order group header
// asks for while the report is generated. An R20Relatorio owns one beside its layout, for the filter
// form (Visualiza, Imprime) and for the report made without a window; the output side (preview,
// printer, files) stays with them.
//
// Every statement text is fixed by the program; the user's lists reach the queries only through
// CLAUSULA_IN and the user's values only as bound parameters.
#include "platform/db/Query.h"
#include "reports/r20/R20Filtros.h"

#include <QDateTime>
#include <QObject>
#include <functional>

namespace r20 {

class TR20Run : public QObject {
    Q_OBJECT
public:
    explicit TR20Run(QObject *parent = nullptr);

    // The report's data sets (each client data set reads its query).
    platform::db::Query *Q_Relatorio;
    platform::db::Query *Q_RelEntradas;
    platform::db::Query *Q_RelEntrTotalPorHabilit;
    platform::db::Query *Q_EntradasSemSaidas;
    platform::db::Query *Q_EntradasNomenclatura;
    platform::db::Query *Q_EntradasNomenclaturaHabilit;
    platform::db::ClientDataSet *cds_Relatorio;
    platform::db::ClientDataSet *cds_RelEntradas;
    platform::db::ClientDataSet *cds_RelEntrTotalPorHabilit;

    // Flags of the last run, read by the layout.
    qint16 filtrarDestino = 0;
    qint16 filtrarOrdemProducao = 0;
    qint16 filtrarTipoPeca = 0;
    bool ImprimiDataEmissao = false;
    bool ocorrenciaCapote = false;

    // Every data step of a run, in order: estagia() then abreDados(). A failure ends the run at its step.
    void prepara(const R20Filtros &filtros);
    // The staging steps: the production orders (typed, else collected), the issue-date switch,
    // destinations, piece types and the orders without outputs.
    void estagia(const R20Filtros &filtros);
    // The main data set, the entries of its first order and the nomenclature flag.
    void abreDados();

    // The steps one by one, on the filters of the last estagia().
    void preparaOrdensProducao();  // key 1 from the memo, or emptied
    void leDataEmissao();          // ImprimiDataEmissao
    void InsereOrdensProducaoPeriodo();
    void InsereDestinos();
    void InsereTiposPeca();
    void InsereOpsSemSaida();
    void abreRelatorio();
    // Both entries data sets for one order and production date, time of day included, as the main
    // data set holds it (an invalid date reads as the zero date).
    void abreEntradas(double ordemProducao, const QDateTime &dataProducao);
    bool abreNomenclatura();  // returns ocorrenciaCapote

    // The entries of the production order of cds_Relatorio's current row: the group header of each
    // order calls it before the header is generated.
    void reabreEntradas();

    const R20Filtros &filtros() const { return m_filtros; }

    // Called between two steps of a run (the form lets its window paint there); may be empty.
    std::function<void()> entrePassos;

private:
    void bindEntradas(platform::db::Query &query);
    QVariant codigoDoProduto(double produto) const;
    void setProduto(platform::db::Query &query) const;
    double ordemAtual() const;
    QDateTime dataProducaoAtual() const;
    R20Filtros m_filtros;
    QVariant m_codigoProduto;  // CODIGO_PRODUTO as bound: 0, or the product's code as the ERP holds it
};

}  // namespace r20
