/*
 * Assembles the report once, when the layout is constructed: page setup first, then bands, groups,
 * sub-reports and totals, and the event handlers last. Later runs reuse the same elements, and
 * what changes between them comes through the data sets and the handlers.
 */
#include "reports/r20/R20Layout.h"

#include "session/DatabaseRoutines.h"

namespace r20 {

using namespace platform::report;

TR20Layout::TR20Layout(platform::db::DataSet *cds_Relatorio, platform::db::DataSet *cds_RelEntradas,
                       platform::db::DataSet *cds_RelEntrTotalPorHabilit, QObject *parent)
    : QObject(parent), logotipo(&GetLogotipoEmpresa), ppRelatorio(new Report(this)),
      PipelineRelatorio(cds_Relatorio), ppBDEPipeline1(cds_RelEntradas),
      ppRelEntrTotalPorHabilit(cds_RelEntrTotalPorHabilit)
{
    // The order matters. MontaRelatorio() fetches the header, footer and detail bands, the
    // sub-report steps dereference ppSubReport1 and ppSubRptRelEntrTotalPorHabilit, and
    // LigaEventos() dereferences bands such as ppDetailBand2, which MontaSubRelatorioEntradas()
    // sets.
    MontaRelatorio();
    MontaCabecalho();
    MontaRodape();
    MontaGrupos();
    MontaSubRelatorioEntradas();
    MontaSubRelatorioHabilitacao();
    MontaDetalhe();
    MontaTotais();
    LigaEventos();
}

TR20Layout::~TR20Layout() = default;

void TR20Layout::MontaRelatorio()
{
    Report &r = *ppRelatorio;
    r.setObjectName(QStringLiteral("ppRelatorio"));
    r.setDataSet(PipelineRelatorio);  // the report runs until this pipeline is exhausted
    r.setPaperSize(QSizeF(210, 297));
    r.setMargins(QMarginsF(12.7, 12.7, 12.7, 12.7));
    // The paper width less both side margins: 210 - 2 x 12.7 = 184.6. Change it together with the
    // paper size or the margins.
    r.setColumnWidth(184.6);
    r.setDocumentName(QStringLiteral("Report"));
    r.setPrinterName(QStringLiteral("Default"));
    r.setCachePages(true);
    r.setPreviewThumbnails(true);
    r.setAllowPrintToFile(true);
    r.setPdfFileName(QStringLiteral("($MyDocuments)/Report.pdf"));
    r.setAllowPrintToArchive(true);
    r.setArchiveFileName(QStringLiteral("($MyDocuments)/ReportArchive.raf"));
    r.setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    ppHeaderBand1 = r.pageHeader();
    ppHeaderBand1->setObjectName(QStringLiteral("ppHeaderBand1"));
    ppFooterBand1 = r.pageFooter();
    ppFooterBand1->setObjectName(QStringLiteral("ppFooterBand1"));
    ppDetailBand1 = r.detail();
    ppDetailBand1->setObjectName(QStringLiteral("ppDetailBand1"));
    // The summary band stays empty: there is no grand total over all orders.
}

void TR20Layout::LigaEventos()
{
    // The handlers drop the argument they are given, since they reach their elements through the
    // layout's members.
    ppRelatorio->setBeforePrint([this](Report *) { ppRelatorioBeforePrint(); });
    ppGroupHeaderBand3->setBeforeGenerate([this](Band *) { ppGroupHeaderBand3BeforeGenerate(); });
    ppGroupHeaderBand6->setBeforePrint([this](Band *) { ppGroupHeaderBand6BeforePrint(); });
    ppDetailBand2->setBeforePrint([this](Band *) { ppDetailBand2BeforePrint(); });
}

}  // namespace r20
