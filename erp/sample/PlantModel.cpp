/*
 * Formats the ERP's date texts, starts the random streams of each day and prepares one insert per
 * production table. startDay() has to run before anything draws for that day; timeOfDay() then
 * picks a time from the clock stream and moment() turns it into text, both following the same
 * timesOfDay option. The column lists given to PlantTables fix the order in which callers pass
 * values to add().
 */
#include "erp/sample/PlantModel.h"

namespace erp::sample {

namespace {

// Splits a space-separated list of names. Adjacent string literals are joined without a separator,
// so a list that runs over several lines needs a space at the end of each piece but the last, or
// two names fuse into one. Doubled spaces do no harm, as empty parts are skipped.
QStringList columns(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

// The zeros are not format letters, so they come out as written: 5 March 2024 gives "2024-03-05
// 00:00:00". The text has the same shape as momentText()'s, so both sort by time when compared as
// text.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// For example, 27000 seconds gives 07:30:00. QTime wraps at midnight without moving the date, so
// secondsOfDay must stay below 86400.
QString momentText(const QDate &day, int secondsOfDay)
{
    return day.toString(QStringLiteral("yyyy-MM-dd ")) + QTime(0, 0).addSecs(secondsOfDay).toString(QStringLiteral("HH:mm:ss"));
}

// Each stream is keyed by a part's name and the ISO date. Changing a prefix changes that part's
// choices on every day, and sharing one between two parts would tie their draws together.
void Plant::startDay(const QDate &day)
{
    const QString date = day.toString(Qt::ISODate);
    random = context.random(QStringLiteral("desossa ") + date);
    slaughterRandom = context.random(QStringLiteral("abate ") + date);
    receptionRandom = context.random(QStringLiteral("recepcao ") + date);
    clockRandom = context.random(QStringLiteral("horarios ") + date);
}

// Without times of day secondsOfDay is ignored and the text is the day at midnight.
QString Plant::moment(const QDate &day, int secondsOfDay) const
{
    return context.options.timesOfDay ? momentText(day, secondsOfDay) : dayText(day);
}

int Plant::timeOfDay(int earliest, int latest)
{
    // Returning before the draw leaves the clock stream untouched.
    if (!context.options.timesOfDay) return earliest;
    // Draws in minutes and scales back: 7:00 to 11:00 becomes 420 to 660, and a draw of 450
    // returns 27000, or 07:30. Pass bounds that are whole minutes, because the division drops any
    // seconds.
    return int(clockRandom.between(earliest / 60, latest / 60)) * 60;
}

// Each list is a contract with the add() calls, which pass values by position. Adding or moving a
// column here means changing each add() of that table in the same step.
PlantTables::PlantTables(sqlite3 *db)
    : tabelaPcp(db, QStringLiteral("ZELTA_PCP.TABELA_PCP"),
                columns("ID_TABELA_PCP ID_LINHA_PRODUCAO ID_FAMILIA DESCRICAO ORIGEM DATA_PROGRAMACAO SITUACAO")),
      itemTabelaPcp(db, QStringLiteral("ZELTA_PCP.ITEM_TABELA_PCP"),
                    columns("ID_ITEM_TABELA_PCP ID_TABELA_PCP SEQUENCIAL_PRODUTO ID_ORDEM_VENDA CODIGO_EMPRESA "
                            "DATA_PRODUCAO DATA_ABATE RASTREABILIDADE QUANTIDADE_PROGRAMADA")),
      ordemProducao(db, QStringLiteral("ZELTA_PCP.ORDEM_PRODUCAO"),
                    columns("ID_ORDEM_PRODUCAO ID_TABELA_PCP ID_PROCEDENCIA DATA NUMERO_CERTIFICADO SIF")),
      loteEntrada(db, QStringLiteral("ZELTA_PCP.LOTE_ENTRADA"),
                  columns("ID_LOTE_ENTRADA ID_TABELA_PCP ID_ITEM_TABELA_PCP ID_LINHA_PRODUCAO SEQUENCIAL_PRODUTO "
                          "CODIGO_EMPRESA ESPECIE_MOVIMENTO DATA_PRODUCAO DATA_ABATE QUANTIDADE PESO CODIGO_SIF "
                          "PROCEDENCIA ID_ITEM_RECEPCAO_PRODUTO ID_ITEM_LOTE_DEVOLUCAO")),
      quarteio(db, QStringLiteral("ZELTA_PCP.QUARTEIO"),
               columns("ID_QUARTEIO ID_LOTE_ENTRADA ID_REGISTRO_ABATE BANDA DATA_QUARTEIO")),
      recepcaoItemRastreado(db, QStringLiteral("ZELTA_PCP.RECEPCAO_ITEM_RASTREADO"),
                            columns("ID_RECEPCAO_ITEM_RASTREADO ID_RECEPCAO_PRODUTO ID_ITEM_RECEPCAO_PRODUTO SIF "
                                    "MATURACAO_SANITARIA")),
      loteSeparacao(db, QStringLiteral("ZELTA_PCP.LOTE_SEPARACAO"),
                    columns("ID_LOTE_SEPARACAO SEQUENCIAL_PRODUTO DATA_LOTE SEQUENCIA_LOTE")),
      preEtiqueta(db, QStringLiteral("ZELTA_PCP.PRE_ETIQUETA"),
                  columns("ID_PRE_ETIQUETA ID_LOTE_SEPARACAO DATA_IMPRESSAO")),
      producaoAutomatica(db, QStringLiteral("ZELTA_PCP.PRODUCAO_AUTOMATICA"),
                         columns("ID_PRODUCAO_AUTOMATICA ID_PRE_ETIQUETA ID_LOTE_ENTRADA DATA_PESAGEM")),
      loteAbate(db, QStringLiteral("ZELTA_PEC.LOTE_ABATE"),
                columns("ID_LOTE_ABATE CODIGO_EMPRESA NUMERO_LOTE DATA_ABATE ID_DESTINO_ABATE QUANTIDADE_ANIMAIS")),
      registroAbate(db, QStringLiteral("ZELTA_PEC.REGISTRO_ABATE"),
                    columns("ID_REGISTRO_ABATE ID_LOTE_ABATE DATA_ABATE SEQUENCIA_ABATE PESO_CARCACA "
                            "PROCEDENCIA_FINAL PROCEDENCIA_FINAL_B")),
      aberturaCamara(db, QStringLiteral("ZELTA_PEC.HISTORICO_ABERTURA_CAMARA"),
                     columns("ID_HISTORICO_ABERTURA_CAMARA CODIGO_EMPRESA NUMERO_CAMARA DATA_ABERTURA MATURACAO")),
      aberturaCamaraItem(db, QStringLiteral("ZELTA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"),
                         columns("ID_HISTORICO_ABERTURA_CAM_ITEM ID_HISTORICO_ABERTURA_CAMARA ID_REGISTRO_ABATE")),
      pesagemDesossa(db, QStringLiteral("ZELTA_PEC.PESAGEM_DESOSSA"),
                     columns("ID_PESAGEM_DESOSSA ID_ORDEM_PRODUCAO ID_LOTE_ENTRADA ID_REGISTRO_ABATE "
                             "SEQUENCIAL_PRODUTO PESO DATA_MOVIMENTO")),
      recepcaoProduto(db, QStringLiteral("ZELTA_VEN.RECEPCAO_PRODUTO"),
                      columns("ID_RECEPCAO_PRODUTO CODIGO_EMPRESA DATA_RECEPCAO NOTA_FISCAL ID_DESTINO_ABATE")),
      itemRecepcaoProduto(db, QStringLiteral("ZELTA_VEN.ITEM_RECEPCAO_PRODUTO"),
                          columns("ID_ITEM_RECEPCAO_PRODUTO ID_RECEPCAO_PRODUTO SEQUENCIAL_PRODUTO SIF QUANTIDADE PESO"))
{
}

}  // namespace erp::sample
