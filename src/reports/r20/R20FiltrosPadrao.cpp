/*
 * Supplies the default filters for a given day and fills the gaps of a partly set filter value
 * with them. A null date is the mark of "not set".
 */
#include "reports/r20/R20FiltrosPadrao.h"

#include "platform/Error.h"

#include <algorithm>

namespace r20 {

R20Filtros filtrosPadrao(const QDate &hoje)
{
    R20Filtros f;
    f.dataInicio = f.dataFim = hoje;
    f.dataAbateInicio = f.dataAbateFim = hoje.addDays(-1);
    return f;
}

QString completaFiltros(R20Filtros &f, const QDate &hoje, const QList<QPair<int, QString>> &linhas)
{
    const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                    [&](const QPair<int, QString> &l) { return l.first == f.linhaProducao; });
    if (linha == linhas.end())
        throw platform::Error(QStringLiteral("A linha de produção %1 não existe, não está ativa ou é de uma empresa "
                                             "que o usuário não pode ver.").arg(f.linhaProducao));
    const R20Filtros padrao = filtrosPadrao(hoje);
    if (f.dataInicio.isNull()) f.dataInicio = padrao.dataInicio;
    if (f.dataFim.isNull()) f.dataFim = padrao.dataFim;
    if (f.dataAbateInicio.isNull()) f.dataAbateInicio = padrao.dataAbateInicio;
    if (f.dataAbateFim.isNull()) f.dataAbateFim = padrao.dataAbateFim;
    return linha->second;
}

}  // namespace r20
