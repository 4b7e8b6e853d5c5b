#pragma once
// The R20 filters as text, for the headless export: one "name=value" per line, each name the name of
// a control of the filter form (letter case ignored). Dates dd/mm/yyyy; lists comma-separated;
// switches 0 or 1. Blank lines and lines starting with "#" are skipped. A key that is absent keeps the
// form's default (filtrosPadrao() in R20FiltrosPadrao.h).
//
//   dblLinhaProducao=1                 line (0: every line)
//   dtDataInicio=05/03/2024            production range, and cbFiltrarDataProducao=0|1
//   dtDataFim=05/03/2024
//   dtDataAbateInicio=04/03/2024       slaughter range, and cbFiltrarDataAbate=0|1
//   dtDataAbateFim=04/03/2024
//   cbTraseiro=1  cbPontaAgulha=1  cbDianteiro=1
//   edtOrdemProducao=1001,1002         production orders (empty: collected for the line and dates)
//   edtDestinos=UE,EUA                 destination codes
//   edtProduto=1234                    product, a whole number (0: every product)
//   chkTotalizarPorHabilitacao=0  chkAssinaturas=1  cbQuebraLoteEUA=0
#include "reports/r20/R20Filtros.h"

#include <QString>
#include <QStringList>

namespace r20 {

// The filters the text sets, over the form's defaults before it knows its day: a date the text does not
// set is null, for the server's day to fill (completaFiltros() in R20FiltrosPadrao.h). Needs no database.
// Throws a platform::Error naming the line ("Linha 3 dos filtros: ...") for an unknown or repeated key,
// a line without "=", a bad date, number or switch, a list item that does not convert, or a line
// longer than 64 KB (its text is then left out of the message).
R20Filtros leFiltrosTexto(const QString &texto);

// The keys, in the form's tab order.
const QStringList &chavesFiltrosTexto();

}  // namespace r20
