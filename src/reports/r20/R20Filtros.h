#pragma once
// What the R20 filter form holds when a run starts: the values of its controls, as the run and the
// staging routines read them. The form fills it from its widgets; the headless export from its
// name=value text.
#include <QDate>
#include <QString>

namespace r20 {

struct R20Filtros {
    int linhaProducao = 0;             // key of dblLinhaProducao; 0: "<Todas>"
    QDate dataInicio, dataFim;         // production range (dtDataInicio, dtDataFim)
    bool filtrarDataProducao = true;   // cbFiltrarDataProducao
    QDate dataAbateInicio, dataAbateFim;  // slaughter range
    bool filtrarDataAbate = false;     // cbFiltrarDataAbate
    bool traseiro = true, pontaAgulha = true, dianteiro = true;
    QString ordensProducao;            // text of edtOrdemProducao, one order per line
    QString destinos;                  // text of edtDestinos, one code per line
    double produto = 0;                // value of edtProduto; 0: every product
    bool totalizarPorHabilitacao = false;  // chkTotalizarPorHabilitacao
    bool assinaturas = true;           // chkAssinaturas
    bool quebraLoteEua = false;        // cbQuebraLoteEUA
    bool opsSemSaida = true;           // ChkOpsSemSaida (hidden, always ticked)
};

}  // namespace r20
