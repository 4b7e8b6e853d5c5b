#pragma once
// What the R20 filters look up in the ERP's registers: the production lines the clerk may choose and
// the product's description.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace r20 {

// The production lines the clerk may choose, as the line list shows them: key 0 "<Todas>" first, then
// the active lines of the companies the user may see ("3 - DESOSSA 1"). Throws platform::Error.
QList<QPair<int, QString>> linhasDeProducao();

// The description of a product, "<Todos>" for 0; null when there is no such product (no product has a
// negative code). Throws platform::Error for a database error.
QVariant procuraProduto(double produto);

// The same for a filter text: throws platform::Error naming the filter line ("Filtro
// "edtProduto=9999": produto 9999 não localizado.") when there is no such product.
QString descricaoDoProduto(double produto);

}  // namespace r20
