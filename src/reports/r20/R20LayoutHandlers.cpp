// The print-time handlers of the R20 report: the filter summary and the switches of a run, the
// choice of the entries sub-report per order, the lot caption and the entry description's size.
#include "reports/r20/R20Layout.h"

#include "platform/db/DataSet.h"
#include "platform/db/Connection.h"
#include "session/U_Global_Library.h"

namespace r20 {

namespace {

// `prefix` followed by the memo's lines that are not blank, trimmed and separated by ", "; by
// `fallback` (the summary label's caption) when the whole memo is blank.
QString listCaption(const QString &prefix, const QString &memo, const QString &fallback)
{
    if (memo.trimmed().isEmpty()) return prefix + fallback;
    QString caption = prefix;
    bool first = true;
    for (const QString &line : memo.split(QLatin1Char('\n'))) {
        const QString item = line.trimmed();
        if (item.isEmpty()) continue;
        if (!first) caption += QStringLiteral(", ");
        caption += item;
        first = false;
    }
    return caption;
}

}  // namespace

void TR20Layout::ppRelatorioBeforePrint()
{
    m_filtrosImpressos = filtrosImpressos ? filtrosImpressos() : R20FiltrosImpressos();
    const R20FiltrosImpressos &in = m_filtrosImpressos;

    // The logo is asked for once in the layout's life: the tag is set first, so a failed attempt is
    // not made again, and a failure leaves the image empty without stopping the report.
    if (ppImage1->isVisible() && ppImage1->tag() == 0) {
        ppImage1->setTag(1);
        try {
            if (logotipo) {
                const QImage logo = logotipo();
                if (!logo.isNull()) ppImage1->setPicture(logo.copy());
            }
        } catch (...) {
        }
    }

    ppLineAssinatura1->setVisible(in.filtros.assinaturas);
    ppLineAssinatura2->setVisible(in.filtros.assinaturas);
    ppLabelAssinatura1->setVisible(in.filtros.assinaturas);
    ppLabelAssinatura2->setVisible(in.filtros.assinaturas);
    ppLabelEmissao->setVisible(in.imprimiDataEmissao);
    ppSystemVariableEmissao->setVisible(in.imprimiDataEmissao);
    ppGroupHeaderBand6->setVisible(in.filtros.quebraLoteEua);

    // Every caption is rebuilt from its prefix, so that runs of the same form do not add up.
    ppLabel20->setCaption(QStringLiteral("Linha de Produção: ") + in.linhaProducao);

    const QString dateFormat = ppRelatorio->shortDateFormat();
    ppLabel24->setCaption(QString());
    if (in.filtros.filtrarDataProducao)
        ppLabel24->setCaption(QStringLiteral("Data Produção: ") + in.filtros.dataInicio.toString(dateFormat) +
                              QStringLiteral(" A ") + in.filtros.dataFim.toString(dateFormat));
    if (in.filtros.filtrarDataAbate)
        ppLabel24->setCaption(ppLabel24->caption().trimmed() + QStringLiteral("   Data Abate: ") +
                              in.filtros.dataAbateInicio.toString(dateFormat) + QStringLiteral(" A ") +
                              in.filtros.dataAbateFim.toString(dateFormat));

    ppLabel16->setCaption(listCaption(QStringLiteral("Ordem Produção: "), in.filtros.ordensProducao, in.lblOrdemProducao));
    pplbldestino->setCaption(listCaption(QStringLiteral("Destino: "), in.filtros.destinos, in.lblDestinos));

    QString tipoPeca = QStringLiteral("Tipo Peça: ");
    if (in.filtros.traseiro) tipoPeca += in.ocorrenciaCapote ? QStringLiteral(" Traseiro / ") : QStringLiteral(" Traseiro Serrote / ");
    if (in.filtros.pontaAgulha) tipoPeca += QStringLiteral(" Ponta de Agulha / ");
    if (in.filtros.dianteiro) tipoPeca += QStringLiteral(" Dianteiro");
    pplblTipoPeca->setCaption(tipoPeca);

    const QString produto = in.filtros.produto == 0 ? QStringLiteral("<Todos>") : in.produtoTexto + QStringLiteral(" - ") + in.txtProduto;
    ppLblProduto->setCaption(QStringLiteral("Produto: ") + produto);

    // The PDF names the report, who ran it (the session's user) and the filters, as the header does.
    platform::report::DocumentProperties properties;
    properties.title = QStringLiteral("R20 - Rastreabilidade - Síntese de Produção (Desossa)");
    if (Global_Library) properties.author = Global_Library->DBXConnection->param(QStringLiteral("User_Name"));
    QStringList filtros;
    for (const auto *label : {ppLabel20, ppLabel24, ppLabel16, pplbldestino, pplblTipoPeca, ppLblProduto}) {
        const QString caption = label->caption().simplified();
        if (!caption.isEmpty()) filtros << caption;
    }
    properties.subject = filtros.join(QStringLiteral("; "));
    ppRelatorio->setDocumentProperties(properties);
}

void TR20Layout::ppGroupHeaderBand3BeforeGenerate()
{
    if (reabreEntradas) reabreEntradas();
    ppSubReport1->setVisible(!m_filtrosImpressos.filtros.totalizarPorHabilitacao);
    ppSubRptRelEntrTotalPorHabilit->setVisible(m_filtrosImpressos.filtros.totalizarPorHabilitacao);
}

void TR20Layout::ppGroupHeaderBand6BeforePrint()
{
    const QString lote = PipelineRelatorio->fieldByName(QStringLiteral("ID_LOTE_SEPARACAO")).asString();
    ppLabel22->setVisible(!lote.isEmpty());
}

void TR20Layout::ppDetailBand2BeforePrint()
{
    const QString descricao = ppBDEPipeline1->fieldByName(QStringLiteral("DESCRICAO")).asString();
    ppDBMemoDescricaoMP->setFontSize(descricao.size() > 10 ? 6 : 8);
}

}  // namespace r20
