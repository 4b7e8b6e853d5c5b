#pragma once
// The filters as the R20 report prints them: the filter value of the run, the texts the form shows
// beside it, and the two switches of the run that the page reads. Gathered when a run starts
// (TR20Layout::filtrosImpressos), so the layout knows nothing of the form's widgets.
#include "reports/r20/R20Filtros.h"

#include <QString>

namespace r20 {

class TR20Run;

struct R20FiltrosImpressos {
    R20Filtros filtros;                  // the value the run reads
    QString linhaProducao;               // text shown by dblLinhaProducao: "<Todas>" or "3 - DESOSSA 1"
    QString lblOrdemProducao;            // caption of lblOrdemProducao ("<Todas>" or empty)
    QString lblDestinos;                 // caption of lblDestinos ("<Todos>" or empty)
    QString produtoTexto;                // text shown by edtProduto
    QString txtProduto;                  // caption of txtProduto (the product's description)
    bool ocorrenciaCapote = false;       // of the run
    bool imprimiDataEmissao = false;     // ImprimiDataEmissao, of the run
};

// The printed filters of `filtros` and the run: `linha` as the line list shows the line,
// `produtoTexto` and `descricaoProduto` as the product field and its caption show them.
R20FiltrosImpressos filtrosImpressos(const R20Filtros &filtros, const TR20Run &run, const QString &linha,
                                     const QString &produtoTexto, const QString &descricaoProduto);

}  // namespace r20
