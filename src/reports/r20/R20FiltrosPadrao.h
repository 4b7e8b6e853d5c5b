#pragma once
// The R20 form's default filters, and a filter value read from a text made whole with them.
#include "reports/r20/R20Filtros.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace r20 {

// The form's defaults on the server's day `hoje`: every line, production range that day (on),
// slaughter range the day before (off), every piece type, no orders, destinations or product.
R20Filtros filtrosPadrao(const QDate &hoje);

// Filters read from a text (leFiltrosTexto()) made whole on the server's day `hoje`: a date the text
// did not set takes the form's default. Returns the line as `linhas` shows it; a line that is not there
// is refused (platform::Error naming it). The product is checked when its description is read
// (descricaoDoProduto() in R20Cadastro.h).
QString completaFiltros(R20Filtros &filtros, const QDate &hoje, const QList<QPair<int, QString>> &linhas);

}  // namespace r20
