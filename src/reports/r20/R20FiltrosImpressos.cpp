/*
 * Copies the filters, the shown texts and two switches of the run into one value for printing. The
 * switches are taken as they stand at the call, so a later change in the run does not reach the
 * result.
 */
#include "reports/r20/R20FiltrosImpressos.h"

#include "reports/r20/R20Run.h"

namespace r20 {

R20FiltrosImpressos filtrosImpressos(const R20Filtros &f, const TR20Run &run, const QString &linha,
                                     const QString &produtoTexto, const QString &descricaoProduto)
{
    R20FiltrosImpressos e;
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

}  // namespace r20
