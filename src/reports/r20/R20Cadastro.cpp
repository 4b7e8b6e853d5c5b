/*
 * Answers the lookups of the R20 filters from the session's database connection. The line list
 * needs the session object and fails without it, while the product lookup settles zero and
 * negative codes without a query. descricaoDoProduto builds on that lookup and turns its null into
 * an error.
 */
#include "reports/r20/R20Cadastro.h"

#include "platform/Error.h"
#include "platform/db/Query.h"
#include "reports/r20/R20Queries.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

namespace r20 {

QList<QPair<int, QString>> linhasDeProducao()
{
    if (!Global_Library) throw platform::Error(QStringLiteral("O módulo de sessão não foi criado."));
    platform::db::Query query(Global_Library->DBXConnection);
    query.setSql(sqlLinhaProducao());
    const platform::db::ResultSet linhas = query.run();
    QList<QPair<int, QString>> lista;
    for (const QList<QVariant> &linha : linhas.rows) lista.append({linha.value(0).toInt(), linha.value(1).toString()});
    return lista;
}

QVariant procuraProduto(double produto)
{
    if (produto == 0) return QStringLiteral("<Todos>");
    if (produto < 0) return {};
    return BuscaCampo(QStringLiteral("ZELTA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                      QString(), produto);
}

QString descricaoDoProduto(double produto)
{
    // As the field's own check, but a scheduled job has nobody to answer a box: it stops.
    const QVariant descricao = procuraProduto(produto);
    // Format 'f' with no decimals keeps a long code readable: 1234567 would otherwise print as
    // 1.23457e+06. Both places in the message take the same argument.
    if (descricao.isNull())
        throw platform::Error(QStringLiteral("Filtro \"edtProduto=%1\": produto %1 não localizado.")
                                  .arg(QString::number(produto, 'f', 0)));
    return descricao.toString();
}

}  // namespace r20
