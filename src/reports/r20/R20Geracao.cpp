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
    f.dataAbateInicio = f.dataAbateFim = hoje.addDays(-1);
    return f;
}

QString descricaoDoProduto(double produto)
{
    if (produto <= 0) return QStringLiteral("<Todos>");
    // As the field's own check, but a scheduled job has nobody to answer a box: it stops.
    const QVariant descricao = BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("CODIGO_PRODUTO"), QString(), produto);
    if (descricao.isNull())
        throw platform::Error(QStringLiteral("Produto %1 não localizado.").arg(QString::number(produto, 'f', 0)));
    return descricao.toString();
}

void aplicaFiltrosTexto(R20Filtros &f, const R20FiltrosTexto &t, const QList<QPair<int, QString>> &linhas)
{
    if (t.dblLinhaProducao) {
        const bool existe = std::any_of(linhas.begin(), linhas.end(),
                                        [&](const QPair<int, QString> &linha) { return linha.first == *t.dblLinhaProducao; });
        if (!existe)
            throw platform::Error(QStringLiteral("A linha de produção %1 não existe, não está ativa ou é de uma empresa "
                                                 "que o usuário não pode ver.").arg(*t.dblLinhaProducao));
        f.linhaProducao = *t.dblLinhaProducao;
    }
    if (t.dtDataInicio) f.dataInicio = *t.dtDataInicio;
    if (t.dtDataFim) f.dataFim = *t.dtDataFim;
    if (t.dtDataAbateInicio) f.dataAbateInicio = *t.dtDataAbateInicio;
    if (t.dtDataAbateFim) f.dataAbateFim = *t.dtDataAbateFim;
    if (t.cbFiltrarDataProducao) f.filtrarDataProducao = *t.cbFiltrarDataProducao;
    if (t.cbFiltrarDataAbate) f.filtrarDataAbate = *t.cbFiltrarDataAbate;
    if (t.cbTraseiro) f.traseiro = *t.cbTraseiro;
    if (t.cbPontaAgulha) f.pontaAgulha = *t.cbPontaAgulha;
    if (t.cbDianteiro) f.dianteiro = *t.cbDianteiro;
    if (t.edtOrdemProducao) {
        QStringList linhasDoMemo;
        for (int ordem : *t.edtOrdemProducao) linhasDoMemo << QString::number(ordem);
        f.ordensProducao = linhasDoMemo.join(QLatin1Char('\n'));
    }
    if (t.edtDestinos) f.destinos = t.edtDestinos->join(QLatin1Char('\n'));
    if (t.edtProduto) {
        descricaoDoProduto(*t.edtProduto);  // an unknown product stops the job before any query of the report
        f.produto = *t.edtProduto;
    }
    if (t.chkTotalizarPorHabilitacao) f.totalizarPorHabilitacao = *t.chkTotalizarPorHabilitacao;
    if (t.chkAssinaturas) f.assinaturas = *t.chkAssinaturas;
    if (t.cbQuebraLoteEUA) f.quebraLoteEua = *t.cbQuebraLoteEUA;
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
    e.ocorrenciaCapote = run.ocorrenciaCapote;
    e.imprimiDataEmissao = run.ImprimiDataEmissao;
    return e;
}

std::unique_ptr<R20Relatorio> relatorioDoTexto(const R20FiltrosTexto &texto)
{
    LimpaClausulaIn(1);  // as the form's opening does: no order staged by an earlier run counts
    R20Filtros filtros = filtrosPadrao(GetDataHoraServidor().date());
    const QList<QPair<int, QString>> linhas = linhasDeProducao();
    aplicaFiltrosTexto(filtros, texto, linhas);
    QString linha;
    for (const auto &[chave, descricao] : linhas)
        if (chave == filtros.linhaProducao) linha = descricao;
    return std::make_unique<R20Relatorio>(filtros, linha, QString::number(filtros.produto, 'f', 0),
                                          descricaoDoProduto(filtros.produto));
}

R20Relatorio::R20Relatorio(const R20Filtros &filtros, const QString &linha, const QString &produtoTexto,
                           const QString &descricaoProduto)
    : m_filtros(filtros), m_run(std::make_unique<TR20Run>())
{
    m_layout = std::make_unique<TR20Layout>(m_run->cds_Relatorio, m_run->cds_RelEntradas,
                                            m_run->cds_RelEntrTotalPorHabilit);
    m_layout->inputs = [this, linha, produtoTexto, descricaoProduto] {
        return entradasDoLayout(m_filtros, *m_run, linha, produtoTexto, descricaoProduto);
    };
    m_layout->reabreEntradas = [this] { m_run->reabreEntradas(); };
}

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

}  // namespace r20
