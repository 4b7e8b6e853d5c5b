#pragma once
// What the R20 report's print-time handlers read from the filter form. The form gathers it when a
// run starts (TR20Layout::inputs), so the layout knows nothing of the form's widgets.
#include <QDate>
#include <QString>

namespace r20 {

// What the report's handlers read from the filter form, gathered when a run starts.
struct R20LayoutInputs {
    QString linhaProducao;               // text shown by dblLinhaProducao: "<Todas>" or "3 - DESOSSA 1"
    int filtrarDataProducao = 1;         // 1 = production range on
    int filtrarDataAbate = 0;            // 1 = slaughter range on
    QDate dataInicio, dataFim, dataAbateInicio, dataAbateFim;
    QString ordensProducao;              // text of edtOrdemProducao (lines)
    QString lblOrdemProducao;            // caption of lblOrdemProducao ("<Todas>" or empty)
    QString destinos;                    // text of edtDestinos
    QString lblDestinos;                 // caption of lblDestinos ("<Todos>" or empty)
    bool traseiro = true, pontaAgulha = true, dianteiro = true;
    bool ocorrenciaCapote = false;
    double produto = 0;                  // value of edtProduto
    QString produtoTexto;                // text shown by edtProduto
    QString txtProduto;                  // caption of txtProduto (the product's description)
    bool assinaturas = true;             // chkAssinaturas
    bool imprimiDataEmissao = false;     // ImprimiDataEmissao
    bool quebraLoteEua = false;          // cbQuebraLoteEUA
    bool totalizarPorHabilitacao = false;// chkTotalizarPorHabilitacao
};

}  // namespace r20
