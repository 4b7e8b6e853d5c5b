/*
 * Builds the R20 report from a filter value and hands it to a device or a workbook.
 * relatorioDoTexto() clears the staged IN clause, completes the filters, resolves the product's
 * description and only then constructs R20Relatorio. That object ties one TR20Run to one
 * TR20Layout that reads the run's data sets, with callbacks that lead back into the run. gera()
 * and gravaPlanilha() each prepare the run before the layout is used.
 */
#include "reports/r20/R20Geracao.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20Planilha.h"
#include "reports/r20/R20Queries.h"
#include "reports/r20/R20Run.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <algorithm>

namespace r20 {

QList<QPair<int, QString>> linhasDeProducao()
{
    // The connection hangs on the session object, so a missing session ends in an error here
    // instead of a null dereference.
    if (!Global_Library) throw platform::Error(QStringLiteral("O módulo de sessão não foi criado."));
    platform::db::Query query(Global_Library->DBXConnection);
    query.setSql(sqlLinhaProducao());
    const platform::db::ResultSet linhas = query.run();
    QList<QPair<int, QString>> lista;
    for (const QList<QVariant> &linha : linhas.rows) lista.append({linha.value(0).toInt(), linha.value(1).toString()});
    return lista;
}

R20Filtros filtrosPadrao(const QDate &hoje)
{
    R20Filtros f;
    f.dataInicio = f.dataFim = hoje;
    // On 01/03/2024 the production range is that day and the slaughter range 29/02/2024; addDays()
    // crosses month ends.
    f.dataAbateInicio = f.dataAbateFim = hoje.addDays(-1);
    return f;
}

QString descricaoDoProduto(double produto)
{
    if (produto == 0) return QStringLiteral("<Todos>");
    // As the field's own check, but a scheduled job has nobody to answer a box: it stops. No product
    // has a negative code.
    const QVariant descricao = produto < 0 ? QVariant()
                                           : BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CODIGO_PRODUTO"), QString(), produto);
    // A null result is refused whatever its cause, and a negative code gets here without a lookup.
    // Format 'f' with 0 decimals keeps 1234567 from reading 1.23457e+06; the single arg() fills
    // both %1.
    if (descricao.isNull())
        throw platform::Error(QStringLiteral("Filtro \"edtProduto=%1\": produto %1 não localizado.")
                                  .arg(QString::number(produto, 'f', 0)));
    return descricao.toString();
}

QString completaFiltros(R20Filtros &f, const QDate &hoje, const QList<QPair<int, QString>> &linhas)
{
    const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                    [&](const QPair<int, QString> &l) { return l.first == f.linhaProducao; });
    if (linha == linhas.end())
        throw platform::Error(QStringLiteral("A linha de produção %1 não existe, não está ativa ou é de uma empresa "
                                             "que o usuário não pode ver.").arg(f.linhaProducao));
    const R20Filtros padrao = filtrosPadrao(hoje);
    // Each date is filled by itself. With only dtDataInicio=01/03/2024 set and the server on
    // 05/03/2024, the production range becomes 01/03 to 05/03.
    if (f.dataInicio.isNull()) f.dataInicio = padrao.dataInicio;
    if (f.dataFim.isNull()) f.dataFim = padrao.dataFim;
    if (f.dataAbateInicio.isNull()) f.dataAbateInicio = padrao.dataAbateInicio;
    if (f.dataAbateFim.isNull()) f.dataAbateFim = padrao.dataAbateFim;
    return linha->second;
}

R20LayoutInputs entradasDoLayout(const R20Filtros &f, const TR20Run &run, const QString &linha,
                                 const QString &produtoTexto, const QString &descricaoProduto)
{
    R20LayoutInputs e;
    e.filtros = f;
    e.linhaProducao = linha;
    // The memos' captions, as leaving each memo sets them.
    e.lblOrdemProducao = f.ordensProducao.trimmed().isEmpty() ? QStringLiteral("<Todas>") : QString();
    e.lblDestinos = f.destinos.trimmed().isEmpty() ? QStringLiteral("<Todos>") : QString();
    e.produtoTexto = produtoTexto;
    e.txtProduto = descricaoProduto;
    // Read from the run at the moment of the call, so they show the state the run is in then.
    e.ocorrenciaCapote = run.ocorrenciaCapote;
    e.imprimiDataEmissao = run.ImprimiDataEmissao;
    return e;
}

std::unique_ptr<R20Relatorio> relatorioDoTexto(R20Filtros filtros)
{
    LimpaClausulaIn(1);  // as the form's opening does: no order staged by an earlier run counts
    // completaFiltros() changes `filtros` in place, so it must come before the report copies them.
    const QString linha = completaFiltros(filtros, GetDataHoraServidor().date(), linhasDeProducao());
    // An unknown product stops the job here, before any query of the report.
    const QString produto = descricaoDoProduto(filtros.produto);
    return std::make_unique<R20Relatorio>(filtros, linha, QString::number(filtros.produto, 'f', 0), produto);
}

R20Relatorio::R20Relatorio(const R20Filtros &filtros, const QString &linha, const QString &produtoTexto,
                           const QString &descricaoProduto)
    : m_filtros(filtros), m_run(std::make_unique<TR20Run>())
{
    // The run exists first because the layout takes its data sets. m_layout is declared after
    // m_run, so it is also destroyed first, while those data sets still exist.
    m_layout = std::make_unique<TR20Layout>(m_run->cds_Relatorio, m_run->cds_RelEntradas,
                                            m_run->cds_RelEntrTotalPorHabilit);
    // The texts are captured by value, but the filters and the run are reached through `this`.
    m_layout->inputs = [this, linha, produtoTexto, descricaoProduto] {
        return entradasDoLayout(m_filtros, *m_run, linha, produtoTexto, descricaoProduto);
    };
    m_layout->reabreEntradas = [this] { m_run->reabreEntradas(); };
}

// Defaulted here because the header only forward-declares TR20Run and TR20Layout, and unique_ptr
// needs the complete types to delete them.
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
    // Prepares the run again, so the workbook does not depend on an earlier gera().
    m_run->prepara(m_filtros);
    // The r20:: is needed: the member of the same name hides the free function.
    r20::gravaPlanilha(*m_layout, arquivo);
}

platform::report::Report &R20Relatorio::relatorio() const { return *m_layout->ppRelatorio; }

}  // namespace r20
