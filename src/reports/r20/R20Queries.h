#pragma once
// The R20 report's queries, in Oracle SQL, compiled in from sql/: one file each, but for the two
// nomenclature statements, which are their entries statements over every order and are made from
// those files' text when they are read. Production sends them to Oracle as they are; the embedded
// engine runs the same text.
#include <QStringList>

namespace r20 {

enum class R20Query {
    Relatorio,                     // Q_Relatorio: outputs per production order (drives the report)
    RelEntradas,                   // Q_RelEntradas: entries of one order per piece type
    RelEntrTotalPorHabilit,        // Q_RelEntrTotalPorHabilit: entries of one order per piece type and habilitation
    EntradasSemSaidas,             // Q_EntradasSemSaidas: orders without outputs (staging key 4)
    EntradasNomenclatura,          // Q_EntradasNomenclatura: entries named CAPOTE exist?
    EntradasNomenclaturaHabilit,   // Q_EntradasNomenclaturaHabilit: the same, grouped by habilitation
};

// The query's SQL lines.
QStringList r20QuerySql(R20Query query);

// The line list's statement (Q_LinhaProducao): the active lines of the companies the user may see,
// after the "<Todas>" row, as "3 - DESOSSA 1".
const QStringList &sqlLinhaProducao();

}  // namespace r20
