#pragma once
// The R20 report composed: a run and its layout joined. What a scheduled export or print runs from a
// filter value alone, and what the filter form holds for the clerk's runs. The form only turns its
// controls into an R20Filtros and back.
#include "reports/r20/R20Filtros.h"
#include "reports/r20/R20FiltrosImpressos.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform::report {
class Device;
class Report;
}  // namespace platform::report

namespace r20 {

class TR20Layout;
class TR20Run;

// A run and its layout: the layout reads the run's data sets, each production order's entries are
// queried again before its header, and the print dialog offers the run's data as a workbook.
class R20Relatorio {
public:
    // For one filter value: `linha` and the product's texts as filtrosImpressos() takes them.
    R20Relatorio(const R20Filtros &filtros, const QString &linha, const QString &produtoTexto,
                 const QString &descricaoProduto);
    // For the filter form, whose filters change between runs: what the page prints of them is asked of
    // `impressos` when each run starts. The form prepares the run and sends the report itself.
    explicit R20Relatorio(std::function<R20FiltrosImpressos()> impressos);
    ~R20Relatorio();

    // Runs the queries for the filter value and generates the report into `device`. Returns the
    // number of pages; throws platform::Error when the run was cancelled.
    int gera(platform::report::Device &device);
    // Runs the queries for the filter value and writes the run's data as a workbook (R20Planilha.h).
    void gravaPlanilha(const QString &arquivo);
    platform::report::Report &relatorio() const;
    const R20Filtros &filtros() const { return m_filtros; }
    TR20Run &run() const { return *m_run; }
    TR20Layout &layout() const { return *m_layout; }

private:
    R20Filtros m_filtros;
    std::unique_ptr<TR20Run> m_run;
    std::unique_ptr<TR20Layout> m_layout;
};

// The report for filters read from a text (see R20FiltrosTexto.h), made whole on the server's day: the
// line checked against the line list, the product against the products, before any query of the
// report runs. Throws platform::Error.
std::unique_ptr<R20Relatorio> relatorioDoTexto(R20Filtros filtros);

}  // namespace r20
