/*
 * Supplies the SQL of the report's queries as lists of lines. Most are returned as their resource
 * files have them; the two nomenclature statements are made from the matching entries file by
 * nomenclaturaDasEntradas(), which rewrites it line by line. That rewriting finds its places by
 * comparing text, so the wording of those conditions in the .sql files and the constants here must
 * change together. The line list's statement is fixed text kept in the code.
 */
#include "reports/r20/R20Queries.h"

#include <QFile>

namespace r20 {

namespace {
QString resourceName(R20Query query)
{
    // The nomenclature values name the entries files they are made from. There is no default
    // label, so a compiler can warn of a new value without a file; the empty name after the switch
    // makes fileLines() return no lines.
    switch (query) {
    case R20Query::Relatorio: return QStringLiteral(":/r20/sql/Q_Relatorio.sql");
    case R20Query::RelEntradas:
    case R20Query::EntradasNomenclatura: return QStringLiteral(":/r20/sql/Q_RelEntradas.sql");
    case R20Query::RelEntrTotalPorHabilit:
    case R20Query::EntradasNomenclaturaHabilit: return QStringLiteral(":/r20/sql/Q_RelEntrTotalPorHabilit.sql");
    case R20Query::EntradasSemSaidas: return QStringLiteral(":/r20/sql/Q_EntradasSemSaidas.sql");
    }
    return {};
}

QStringList fileLines(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return {};  // compiled in: cannot happen in a built library
    // A file ending in a newline splits into a last empty line, which the loop below drops along
    // with other blank ones: "A\nB\n\n" gives A and B.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    return lines;
}

const QStringList kCabecalhoNomenclatura = {
    QStringLiteral("-- Whether there are entries named \"CAPOTE\": the entries query over every production order that qualifies under"),
    QStringLiteral("-- key 1 on DATA_PRODUCAO, plus every order staged under key 4, keeping only the CAPOTE rows. The run"),
    QStringLiteral("-- looks only at whether the result is empty. Only lines of the companies the user may see count."),
};
const QStringList kCabecalhoNomenclaturaHabilit = {
    QStringLiteral("-- Whether there are entries named \"CAPOTE\", with the entries grouped by habilitation: the entries query by"),
    QStringLiteral("-- habilitation over every production order that qualifies under key 1 on DATA_PRODUCAO, plus every order"),
    QStringLiteral("-- staged under key 4, keeping only the CAPOTE rows. The run looks only at whether the result is empty."),
    QStringLiteral("-- Only lines of the companies the user may see count."),
};

// Over every order, the weighings are read by the staged orders' entry records, never the whole
// history; and for the orders with outputs only those with a lot on DATA_PRODUCAO are tested.
const QStringList kPesagensDaChave1 = {
    QStringLiteral("           -- the orders with an output lot on DATA_PRODUCAO, read from the lots of that day: the EXISTS below"),
    QStringLiteral("           -- admits only these, and testing it for every staged order costs a walk through its lots"),
    QStringLiteral("           AND TP.ID_TABELA_PCP IN (SELECT LD.ID_TABELA_PCP FROM ZELTA_PCP.LOTE_ENTRADA LD"),
    QStringLiteral("                                     WHERE LD.DATA_PRODUCAO = TO_DATE(:DATA_PRODUCAO, 'YYYY-MM-DD HH24:MI:SS') AND LD.ID_TABELA_PCP IS NOT NULL)"),
    QStringLiteral("           -- only the weighings of the entry records of the staged orders: read by order, never the whole history"),
    QStringLiteral("           AND PD.ID_ORDEM_PRODUCAO IN (SELECT OPK.ID_ORDEM_PRODUCAO FROM ZELTA_PCP.ORDEM_PRODUCAO OPK"),
    QStringLiteral("                                         WHERE OPK.ID_TABELA_PCP IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1))"),
};
// No condition on DATA_PRODUCAO here, unlike key 1: key 4 stages the orders without outputs.
const QStringList kPesagensDaChave4 = {
    QStringLiteral("           -- only the weighings of the entry records of the staged orders: read by order, never the whole history"),
    QStringLiteral("           AND PD.ID_ORDEM_PRODUCAO IN (SELECT OPK.ID_ORDEM_PRODUCAO FROM ZELTA_PCP.ORDEM_PRODUCAO OPK"),
    QStringLiteral("                                         WHERE OPK.ID_TABELA_PCP IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 4))"),
};

// A nomenclature statement is its entries statement over every order, its CAPOTE rows only: the
// entries' text with its own header, each branch's pin to the order being printed dropped (the next
// condition opens the WHERE), the reading by the staged orders' weighings added after each branch's
// key, and the outer select kept to the rows whose description names CAPOTE.
QStringList nomenclaturaDasEntradas(const QStringList &entradas, const QStringList &cabecalho)
{
    // Compared with the whole trimmed line. If the file's wording differs, the line is kept and
    // the statement stays tied to one order.
    static const QString pino = QStringLiteral("WHERE TP.ID_TABELA_PCP = :ID_TABELA_PCP");
    static const QString chave1 = QStringLiteral("AND TP.ID_TABELA_PCP IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1)");
    // Kept without its opening word, since the condition may stand in a branch after AND or after
    // WHERE; both forms are tried below.
    static const QString chave4 = QStringLiteral("TP.ID_TABELA_PCP IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 4)");
    QStringList sql = cabecalho;
    qsizetype linha = 0;
    while (linha < entradas.size() && entradas[linha].startsWith(QLatin1String("--"))) ++linha;  // the header
    QString margemDoPino;
    bool aposOPino = false;
    for (; linha < entradas.size(); ++linha) {
        QString texto = entradas[linha];
        const QString condicao = texto.trimmed();
        if (condicao == pino) {
            // Keeps the pin's indentation, the text before its "W", for the condition that takes
            // its place as the WHERE.
            margemDoPino = texto.left(texto.indexOf(QLatin1Char('W')));
            aposOPino = true;
            continue;
        }
        // The first AND line after a dropped pin opens the WHERE: "AND A = 1" becomes "WHERE A =
        // 1", mid(4) cutting off "AND ". Lines in between, such as comments, pass through and
        // leave the flag set.
        if (aposOPino && condicao.startsWith(QLatin1String("AND "))) {
            texto = margemDoPino + QStringLiteral("WHERE ") + condicao.mid(4);
            aposOPino = false;
        }
        // Tested on the untrimmed line, so only a GROUP BY indented by exactly one space, the
        // outer select's, gets the filter, which has to stand before it.
        if (texto.startsWith(QLatin1String(" GROUP BY X."))) sql << QStringLiteral(" WHERE X.DESCRICAO LIKE '%CAPOTE%'");
        sql << texto;
        // `condicao` still holds the file's own wording, so a key condition just turned from AND
        // into WHERE is recognised too. The added lines begin with AND and therefore must follow a
        // condition.
        if (condicao == chave1) sql << kPesagensDaChave1;
        if (condicao == QLatin1String("AND ") + chave4 || condicao == QLatin1String("WHERE ") + chave4) sql << kPesagensDaChave4;
    }
    return sql;
}
}  // namespace

QStringList r20QuerySql(R20Query query)
{
    // Read again from the resource on each call; nothing is cached here.
    const QStringList lines = fileLines(resourceName(query));
    switch (query) {
    case R20Query::EntradasNomenclatura: return nomenclaturaDasEntradas(lines, kCabecalhoNomenclatura);
    case R20Query::EntradasNomenclaturaHabilit: return nomenclaturaDasEntradas(lines, kCabecalhoNomenclaturaHabilit);
    default: return lines;
    }
}

const QStringList &sqlLinhaProducao()
{
    // Built on the first call and kept, so the reference stays valid. The ORDER BY sorts the whole
    // union, which puts the "<Todas>" row, with its 0, ahead of positive line numbers.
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
