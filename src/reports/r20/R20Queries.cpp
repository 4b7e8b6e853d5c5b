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

const QStringList &sqlLinhaProducao()
{
    static const QStringList sql = {
        QStringLiteral("/*PRG #7867*/"),
        QStringLiteral("SELECT 0 ID_LINHA_PRODUCAO, '<Todas>' DESCRICAO"),
        QStringLiteral("  FROM dual"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT l.id_linha_producao, l.id_linha_producao||' - '||l.descricao descricao"),
        QStringLiteral("  FROM zelta_pcp.linha_producao l"),
        QStringLiteral(" WHERE l.ativa = 1"),
        QStringLiteral("   AND l.codigo_empresa IN (SELECT codigo_empresa FROM zelta.empresas_permitidas)"),
        QStringLiteral(" ORDER BY id_linha_producao"),
    };
    return sql;
}

}  // namespace r20
