#pragma once
// The R20 report made from a filter value alone, without the filter form: what a scheduled export or
// print runs, and what the form itself runs when the clerk asks for the report. The form only turns
// its controls into an R20Filtros and back.
#include "reports/r20/R20Filtros.h"
#include "reports/r20/R20LayoutInputs.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace platform::report {
class Device;
class Report;
}  // namespace platform::report

namespace r20 {

class TR20Layout;
class TR20Run;

// The production lines the clerk may choose, as the line list shows them: key 0 "<Todas>" first, then
// the active lines of the companies the user may see ("3 - DESOSSA 1"). Throws platform::Error.
QList<QPair<int, QString>> linhasDeProducao();

// The form's defaults on the server's day `hoje`: every line, production range that day (on),
// slaughter range the day before (off), every piece type, no orders, destinations or product.
R20Filtros filtrosPadrao(const QDate &hoje);

// The description of a product, "<Todos>" for 0. Throws platform::Error naming the filter line
// ("Filtro "edtProduto=9999": produto 9999 não localizado.") when there is no such product; no product
// has a negative code.
QString descricaoDoProduto(double produto);

// Filters read from a text (leFiltrosTexto()) made whole on the server's day `hoje`: a date the text
// did not set takes the form's default. Returns the line as `linhas` shows it; a line that is not there
// is refused (platform::Error naming it). The product is checked when its description is read
// (descricaoDoProduto()).
QString completaFiltros(R20Filtros &filtros, const QDate &hoje, const QList<QPair<int, QString>> &linhas);

// The page header's captions for `filtros` and the run: `linha` as the line list shows the line,
// `produtoTexto` and `descricaoProduto` as the product field and its caption show them.
R20LayoutInputs entradasDoLayout(const R20Filtros &filtros, const TR20Run &run, const QString &linha,
                                 const QString &produtoTexto, const QString &descricaoProduto);

class R20Relatorio;

// The report for filters read from a text (see R20FiltrosTexto.h), made whole on the server's day: the
// line checked against the line list, the product against the products, before any query of the
// report runs. Throws platform::Error.
std::unique_ptr<R20Relatorio> relatorioDoTexto(R20Filtros filtros);

// A run and its layout for one filter value, with the page header's captions from that value.
class R20Relatorio {
public:
    // `linha` and the product's texts as entradasDoLayout() takes them.
    R20Relatorio(const R20Filtros &filtros, const QString &linha, const QString &produtoTexto,
                 const QString &descricaoProduto);
    ~R20Relatorio();

    // Runs the queries and generates the report into `device`. Returns the number of pages; throws
    // platform::Error when the run was cancelled.
    int gera(platform::report::Device &device);
    // Runs the queries and writes the run's data as a workbook (see R20Planilha.h).
    void gravaPlanilha(const QString &arquivo);
    platform::report::Report &relatorio() const;
    const R20Filtros &filtros() const { return m_filtros; }
    // The parts, for who measures the steps apart (bench_xlsx).
    TR20Run &run() const { return *m_run; }
    TR20Layout &layout() const { return *m_layout; }

private:
    R20Filtros m_filtros;
    std::unique_ptr<TR20Run> m_run;
    std::unique_ptr<TR20Layout> m_layout;
};

}  // namespace r20
