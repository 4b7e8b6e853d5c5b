#include "reports/r20/R20Queries.h"

#include <QFile>

namespace r20 {

namespace {
QString resourceName(R20Query query)
{
    switch (query) {
    case R20Query::Relatorio: return QStringLiteral(":/r20/sql/Q_Relatorio.sql");
    case R20Query::RelEntradas: return QStringLiteral(":/r20/sql/Q_RelEntradas.sql");
    case R20Query::RelEntrTotalPorHabilit: return QStringLiteral(":/r20/sql/Q_RelEntrTotalPorHabilit.sql");
    case R20Query::EntradasSemSaidas: return QStringLiteral(":/r20/sql/Q_EntradasSemSaidas.sql");
    case R20Query::EntradasNomenclatura: return QStringLiteral(":/r20/sql/Q_EntradasNomenclatura.sql");
    case R20Query::EntradasNomenclaturaHabilit: return QStringLiteral(":/r20/sql/Q_EntradasNomenclaturaHabilit.sql");
    }
    return {};
}
}  // namespace

QStringList r20QuerySql(R20Query query)
{
    QFile file(resourceName(query));
    if (!file.open(QIODevice::ReadOnly)) return {};  // compiled in: cannot happen in a built library
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace r20
