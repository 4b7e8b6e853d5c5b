#pragma once
// The layout of the R20 report (ppRelatorio), built by code on the report engine, and its four
// print-time handlers.
//
// For every production order (OP) of cds_Relatorio, on a page of its own: the order's entries (one of
// two sub-reports over the entries data sets, which the run queries again per order), then the
// outputs grouped by habilitation, US lot and destination, with totals per destination and per order.
// Every page carries the header (logo, title, the filter summary, the "R20" box, the SIF line) and
// the footer (signatures, supplier, user, issue date, page number over the whole report).
//
// Units: millimetres, relative to the band or region that holds an element (the body's x from the
// left margin). Elements carry their names in the layout as member names and objectNames.
//
// Ownership: the layout owns ppRelatorio and every element (QObject children). The three data sets
// belong to the run (TR20Run, joined to the layout by R20Relatorio); the layout reads them and never opens, closes or moves them, except that
// the engine walks cds_Relatorio and the entries data sets through their rows while it generates.
#include "reports/r20/R20FiltrosImpressos.h"

#include "platform/report/Report.h"

#include <QImage>
#include <QObject>
#include <functional>

namespace r20 {

class TR20Layout : public QObject {
    Q_OBJECT
public:
    // The three data sets are the run's client data sets (not owned); the layout never opens them.
    TR20Layout(platform::db::DataSet *cds_Relatorio, platform::db::DataSet *cds_RelEntradas,
               platform::db::DataSet *cds_RelEntrTotalPorHabilit, QObject *parent = nullptr);
    ~TR20Layout() override;

    // Called by ppRelatorioBeforePrint at the start of every run; without it the defaults of
    // R20FiltrosImpressos apply.
    std::function<R20FiltrosImpressos()> filtrosImpressos;
    // Called first by ppGroupHeaderBand3BeforeGenerate: the run's per-order re-query of both entries
    // data sets, for the current row of cds_Relatorio. May be empty.
    std::function<void()> reabreEntradas;
    // The company's logo; GetLogotipoEmpresa unless replaced. Asked at most once in the layout's life.
    std::function<QImage()> logotipo;

    // Handlers (bound to their events by the constructor; public so that the run and tests can see
    // what each one does).
    void ppRelatorioBeforePrint();
    void ppGroupHeaderBand3BeforeGenerate();  // reabreEntradas(), then the sub-report switch
    void ppGroupHeaderBand6BeforePrint();
    void ppDetailBand2BeforePrint();

    // Report and pipelines (a pipeline is the data set it reads).
    platform::report::Report *ppRelatorio;  // owned by the layout
    platform::db::DataSet *PipelineRelatorio;
    platform::db::DataSet *ppBDEPipeline1;
    platform::db::DataSet *ppRelEntrTotalPorHabilit;

    // Page header.
    platform::report::Band *ppHeaderBand1;
    platform::report::Image *ppImage1;
    platform::report::DBText *ppDBText6;  // PROCESSO
    platform::report::Line *ppLine4;
    platform::report::Label *ppLabel20;  // production line
    platform::report::Label *ppLabel24;  // date ranges
    platform::report::Label *ppLabel16;  // production orders
    platform::report::Label *pplbldestino;
    platform::report::Label *pplblTipoPeca;
    platform::report::Shape *ppShape31;
    platform::report::Label *ppLabel25;  // "R20"
    platform::report::Label *ppLblProduto;
    platform::report::Line *ppLine12;
    platform::report::DBText *ppDBText13;  // SIF

    // Groups of the main report, outermost first.
    platform::report::Group *ppGroup1;   // OP: new page; footer with the order's totals
    platform::report::Group *ppGroup3;   // OP: entries and column headings
    platform::report::Group *ppGroup4;   // HABILITACAO
    platform::report::Group *GroupLOTE;  // ID_LOTE_SEPARACAO
    platform::report::Group *ppGroup5;   // DESTINO: footer with the destination's totals

    // Level 2 header: the entries sub-reports and the column headings.
    platform::report::Band *ppGroupHeaderBand3;
    platform::report::Region *rgnSubReports;
    platform::report::SubReport *ppSubReport1;
    platform::report::SubReport *ppSubRptRelEntrTotalPorHabilit;
    platform::report::Region *ppRegion1;
    platform::report::Shape *ppShape12;

    // Level 3 and 4 headers.
    platform::report::Band *ppGroupHeaderBand4;
    platform::report::DBText *ppDBText4;  // HABILITACAO
    platform::report::Band *ppGroupHeaderBand6;
    platform::report::Label *ppLabel22;  // "Lote EUA:"
    platform::report::DBText *ppDBText2;  // ID_LOTE_SEPARACAO

    // Detail.
    platform::report::Band *ppDetailBand1;
    platform::report::DBText *ppDBText25;  // CODIGO_PRODUTO
    platform::report::DBMemo *ppDBMemoDescProduto;
    platform::report::DBText *ppDBText12;  // CODIGO_RASTREABILIDADE
    platform::report::DBText *ppDBText5;   // QUANTIDADE
    platform::report::DBText *ppDBText8;   // VOLUME
    platform::report::DBText *ppDBText9;   // PESO
    platform::report::DBText *ppDBText11;  // OP
    platform::report::DBText *ppDBText29;  // CONSERVACAO
    platform::report::DBMemo *ppdbMemoDestino;

    // Destination totals (level 5 footer).
    platform::report::Band *ppGroupFooterBand5;
    platform::report::Shape *ppShape2;
    platform::report::Label *ppLabel3;  // "TOTAL DO DESTINO:"
    platform::report::DBCalc *ppDBCalc3;  // QUANTIDADE
    platform::report::DBCalc *ppDBCalc1;  // VOLUME
    platform::report::DBCalc *ppDBCalc2;  // PESO

    // Order totals (level 1 footer).
    platform::report::Band *ppGroupFooterBand1;
    platform::report::Line *ppLine9;
    platform::report::Line *ppLine10;
    platform::report::Label *ppLabel28;  // "TOTAL"
    platform::report::DBCalc *ppDBCalc8;   // QUANTIDADE
    platform::report::DBCalc *ppDBCalc9;   // VOLUME
    platform::report::DBCalc *ppDBCalc10;  // PESO

    // Page footer.
    platform::report::Band *ppFooterBand1;
    platform::report::Line *ppLineAssinatura1;
    platform::report::Label *ppLabelAssinatura1;
    platform::report::Line *ppLineAssinatura2;
    platform::report::Label *ppLabelAssinatura2;
    platform::report::Line *ppLine6;
    platform::report::Label *ppLabel21;  // supplier
    platform::report::Label *ppNomeUsuario;  // "Usuario:"
    platform::report::DBText *ppDBText10;  // NOME_USUARIO
    platform::report::Label *ppLabelEmissao;
    platform::report::SystemVariable *ppSystemVariableEmissao;
    platform::report::Label *ppLabel23;  // "Pag.:"
    platform::report::SystemVariable *ppSystemVariable2;  // page number

    // Entries sub-report (ppBDEPipeline1).
    platform::report::ChildReport *ppChildReport1;
    platform::report::Band *ppTitleBand1;
    platform::report::Band *ppDetailBand2;
    platform::report::DBMemo *ppDBMemoDescricaoMP;  // DESCRICAO
    platform::report::DBText *ppDBText19;  // OP
    platform::report::DBText *ppDBText7;   // RASTREABILIDADE
    platform::report::DBMemo *ppDBMemo1;   // CERTIFICADO_SANITARIO
    platform::report::DBText *ppDBText1;   // DATA_ABATE
    platform::report::DBText *ppDBText17;  // DATA_PRODUCAO
    platform::report::DBText *ppDBText14;  // TOTAL
    platform::report::DBText *ppDBText18;  // PESO
    platform::report::DBText *ppDBText15;  // SIF
    platform::report::Band *ppSummaryBand1;
    platform::report::DBCalc *ppDBCalc11;  // TOTAL
    platform::report::DBCalc *ppDBCalc12;  // PESO

    // Entries-by-habilitation sub-report (ppRelEntrTotalPorHabilit).
    platform::report::ChildReport *ppChildReport2;
    platform::report::Band *ppTitleBand2;
    platform::report::Group *ppGroup2;  // DESCRICAO, kept together
    platform::report::Band *ppDetailBand3;
    platform::report::DBText *ppDBText38;  // DESCRICAO
    platform::report::DBText *ppDBText40;  // RASTREABILIDADE
    platform::report::DBText *ppDBText45;  // HABILITACAO
    platform::report::DBText *ppDBText41;  // DATA_ABATE
    platform::report::DBText *ppDBText42;  // DATA_PRODUCAO
    platform::report::DBText *ppDBText43;  // TOTAL
    platform::report::DBText *ppDBText44;  // PESO
    platform::report::DBText *ppDBText3;   // SIF
    platform::report::Band *ppGroupFooterBand2;
    platform::report::DBCalc *ppDBCalc4;  // TOTAL per DESCRICAO
    platform::report::DBCalc *ppDBCalc5;  // PESO per DESCRICAO
    platform::report::Band *ppSummaryBand2;
    platform::report::Label *ppLabel27;  // "TOTAL GERAL"
    platform::report::DBCalc *ppDBCalc6;  // TOTAL
    platform::report::DBCalc *ppDBCalc7;  // PESO

private:
    void MontaRelatorio();
    void MontaCabecalho();
    void MontaRodape();
    void MontaGrupos();
    void MontaDetalhe();
    void MontaTotais();
    void MontaSubRelatorioEntradas();
    void MontaSubRelatorioHabilitacao();
    void LigaEventos();

    R20FiltrosImpressos m_filtrosImpressos;  // of the run under way (or the last one)
};

}  // namespace r20
