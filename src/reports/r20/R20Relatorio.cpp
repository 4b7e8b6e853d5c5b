/*
 * Joins a run, which does the querying, to a layout, which prints, through callbacks set in the
 * constructor. The run is prepared for the filters first; then the layout generates pages or feeds
 * the workbook, calling back for each production order's entries.
 */
#include "reports/r20/R20Relatorio.h"

#include "platform/Error.h"
#include "platform/report/Report.h"
#include "reports/r20/R20Cadastro.h"
#include "reports/r20/R20FiltrosPadrao.h"
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20Planilha.h"
#include "reports/r20/R20Run.h"
#include "session/DatabaseRoutines.h"

namespace r20 {

R20Relatorio::R20Relatorio(std::function<R20FiltrosImpressos()> impressos) : m_run(std::make_unique<TR20Run>())
{
    // The layout is given the run's data sets, so m_run is declared before m_layout and destroyed
    // after it.
    m_layout = std::make_unique<TR20Layout>(m_run->cds_Relatorio, m_run->cds_RelEntradas,
                                            m_run->cds_RelEntrTotalPorHabilit);
    m_layout->filtrosImpressos = std::move(impressos);
    // Before each production order's header: that order's entries, queried again.
    m_layout->reabreEntradas = [this] { m_run->reabreEntradas(); };
    // Does not prepare the run: the data sets must already be open, unlike in the member
    // gravaPlanilha().
    m_layout->ppRelatorio->setSpreadsheetWriter([this](const QString &arquivo) { r20::gravaPlanilha(*m_layout, arquivo); });
}

R20Relatorio::R20Relatorio(const R20Filtros &filtros, const QString &linha, const QString &produtoTexto,
                           const QString &descricaoProduto)
    : R20Relatorio(std::function<R20FiltrosImpressos()>())
{
    m_filtros = filtros;
    // Replaces the empty function passed above. Filters and run are read when it is called, the
    // texts are copied now.
    m_layout->filtrosImpressos = [this, linha, produtoTexto, descricaoProduto] {
        return r20::filtrosImpressos(m_filtros, *m_run, linha, produtoTexto, descricaoProduto);
    };
}

// Defined here because the header only declares the types the unique_ptrs delete.
R20Relatorio::~R20Relatorio() = default;

int R20Relatorio::gera(platform::report::Device &device)
{
    m_run->prepara(m_filtros);
    if (!m_layout->ppRelatorio->generate(device))
        throw platform::Error(QStringLiteral("A geração do relatório foi cancelada."));
    return m_layout->ppRelatorio->document() ? m_layout->ppRelatorio->document()->pageCount() : 0;
}

void R20Relatorio::gravaPlanilha(const QString &arquivo)
{
    m_run->prepara(m_filtros);
    r20::gravaPlanilha(*m_layout, arquivo);
}

platform::report::Report &R20Relatorio::relatorio() const { return *m_layout->ppRelatorio; }

std::unique_ptr<R20Relatorio> relatorioDoTexto(R20Filtros filtros)
{
    LimpaClausulaIn(1);  // as the form's opening does: no order staged by an earlier run counts
    const QString linha = completaFiltros(filtros, GetDataHoraServidor().date(), linhasDeProducao());
    // An unknown product stops the job here, before any query of the report.
    const QString produto = descricaoDoProduto(filtros.produto);
    // Format 'f' avoids an exponent: 1234567 gives "1234567", not "1.23457e+06".
    return std::make_unique<R20Relatorio>(filtros, linha, QString::number(filtros.produto, 'f', 0), produto);
}

}  // namespace r20
