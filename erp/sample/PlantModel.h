#pragma once
// What the production parts of the sample plant share: the prepared inserts of every production
// table, the id of each table's next row, and the quarters that wait in the chambers for deboning.
#include "erp/sample/SampleContext.h"

#include <QDate>
#include <QHash>
#include <deque>
#include <memory>

namespace erp::sample {

// Kinds of quarter a carcass side is cut into; a deboning order works one kind.
enum class QuarterKind { Traseiro, PontaDeAgulha, Dianteiro };
inline constexpr int kQuarterKinds = 3;

// A quarter waiting to be weighed into deboning: its lot, its carcass (0: received), its product.
struct QuarterPiece {
    qint64 lote = 0;
    qint64 registro = 0;
    int sequencialProduto = 0;
    double peso = 0;
};

using QuarterPool = std::deque<QuarterPiece>;

// Dates as the ERP stores them.
QString dayText(const QDate &day);
QString momentText(const QDate &day, int secondsOfDay);

// The slaughter line's shift (seconds of the day).
inline constexpr int kSlaughterStart = 4 * 3600, kSlaughterEnd = 16 * 3600;

// One prepared insert per production table, in the column order of its add().
class PlantTables {
public:
    explicit PlantTables(sqlite3 *db);

    TableWriter tabelaPcp, itemTabelaPcp, ordemProducao, loteEntrada, quarteio, recepcaoItemRastreado,
        loteSeparacao, preEtiqueta, producaoAutomatica;                       // ZELTA_PCP
    TableWriter loteAbate, registroAbate, aberturaCamara, aberturaCamaraItem, pesagemDesossa;  // ZELTA_PEC
    TableWriter recepcaoProduto, itemRecepcaoProduto;                         // ZELTA_VEN
};

// The next id of each table: rows are numbered from 1 in the order they are written.
struct PlantIds {
    qint64 tabelaPcp = 0, itemTabelaPcp = 0, ordemProducao = 0, loteEntrada = 0, quarteio = 0,
           recepcaoItemRastreado = 0, loteSeparacao = 0, preEtiqueta = 0, producaoAutomatica = 0,
           loteAbate = 0, registroAbate = 0, aberturaCamara = 0, aberturaCamaraItem = 0, pesagemDesossa = 0,
           recepcaoProduto = 0, itemRecepcaoProduto = 0, devolucao = 0;
};

// A product of the catalogue by its code.
struct CatalogProduct {
    int sequencial = 0;
    int codigo = 0;
};

// What every part works with.
struct Plant {
    SampleContext &context;
    PlantTables tables;
    PlantIds ids;
    QHash<int, int> sequencialOf;  // product code -> SEQUENCIAL_PRODUTO

    // Random streams of the day, one per part: a day's deboning is the same whatever the length of
    // the history before it, and the slaughter it needs does not shift its choices.
    SampleRandom random{0}, slaughterRandom{0}, receptionRandom{0};
    void startDay(const QDate &day);

    // A date of a column that holds a time of day in a plant's ERP: `day` at `secondsOfDay` when the
    // plant writes times of day, else the day at midnight.
    QString moment(const QDate &day, int secondsOfDay) const;
    // A time of day in [earliest, latest], in whole minutes, when the plant writes times of day; else
    // `earliest`, drawing nothing. The times have a stream of their own, so that the rows, ids and
    // weights are the same with times of day or without.
    int timeOfDay(int earliest, int latest);

    int sequencial(int codigoProduto) const { return sequencialOf.value(codigoProduto); }

    SampleRandom clockRandom{0};  // timeOfDay()'s
};

}  // namespace erp::sample
