#pragma once
// What the R20 report's print-time handlers read: the filter value of the run and the captions the
// form shows beside it. Gathered when a run starts (TR20Layout::inputs, see entradasDoLayout() in
// R20Geracao.h), so the layout knows nothing of the form's widgets.
#include "reports/r20/R20Filtros.h"

#include <QString>

namespace r20 {

struct R20LayoutInputs {
    R20Filtros filtros;                  // the value the run reads
    QString linhaProducao;               // text shown by dblLinhaProducao: "<Todas>" or "3 - DESOSSA 1"
    QString lblOrdemProducao;            // caption of lblOrdemProducao ("<Todas>" or empty)
    QString lblDestinos;                 // caption of lblDestinos ("<Todos>" or empty)
    QString produtoTexto;                // text shown by edtProduto
    QString txtProduto;                  // caption of txtProduto (the product's description)
    bool ocorrenciaCapote = false;       // of the run
    bool imprimiDataEmissao = false;     // ImprimiDataEmissao, of the run
};

}  // namespace r20
