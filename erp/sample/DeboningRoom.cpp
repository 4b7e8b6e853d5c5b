/*
 * Simulates deboning day by day and writes the resulting rows to the plant's tables. work() hands
 * out the day's orders; runOrder() writes an order, plans its items, weighs quarters in and,
 * unless the order stops early, packs boxes that each belong to one item and may get a label. Ids
 * come from counters in the shared plant and chances from its one generator, so adding or moving a
 * draw changes the data after it. Sales orders are read once in the constructor and must be in the
 * database by then. Separation lots run on across a day's orders.
 */
#include "erp/sample/DeboningRoom.h"

#include <QtMath>
#include <span>

namespace erp::sample {

namespace {

// The values are written as family ids and select the recipe, so they must agree with the
// catalogue's families.
enum Familia { Traseiro = 1, PontaDeAgulha = 2, Dianteiro = 3, Recortes = 5 };
constexpr int kEua = 2;  // ZELTA_PEC.DESTINO_ABATE of the US market

// How a box's pieces are counted: by the piece, not at all (NULL), by weight only (0), or one whole
// quarter per box.
enum class Pieces { Counted, Uncounted, ByWeight, Whole };

// What one cut contributes to an order. share is a relative weight and need not add up to 100: the
// hindquarter cuts add up to 89, so a share of 10 there means about 11% of the boxes.
struct Cut {
    int codigo;
    int share;  // of the order's boxes
    // Read only for Pieces::Counted; the other kinds set their count without these bounds.
    int minPieces, maxPieces;
    Pieces pieces;
    double boxWeight;
};

// codigo is the number of a product code, without leading zeros: 2007 stands for "02007". Items
// refer to a cut by its position in its table.
const Cut kTraseiroCuts[] = {
    {2001, 10, 10, 14, Pieces::Counted, 18}, {2002, 6, 10, 14, Pieces::Counted, 18},
    {2003, 6, 4, 7, Pieces::Counted, 20},    {2004, 10, 6, 9, Pieces::Counted, 25},
    {2005, 10, 8, 12, Pieces::Counted, 25},  {2006, 6, 12, 16, Pieces::Counted, 20},
    {2007, 10, 5, 7, Pieces::Counted, 27},   {2008, 8, 5, 7, Pieces::Counted, 27},
    {2009, 8, 6, 8, Pieces::Counted, 27},    {2010, 6, 7, 9, Pieces::Counted, 25},
    {2302, 3, 0, 0, Pieces::Uncounted, 20},  {2401, 6, 0, 0, Pieces::ByWeight, 27},
};
const Cut kPontaDeAgulhaCuts[] = {
    {2101, 40, 14, 18, Pieces::Counted, 20}, {2102, 45, 2, 4, Pieces::Counted, 27},
    {2401, 15, 0, 0, Pieces::ByWeight, 27},
};
const Cut kDianteiroCuts[] = {
    {2201, 22, 4, 6, Pieces::Counted, 27}, {2202, 20, 3, 5, Pieces::Counted, 27},
    {2203, 15, 4, 6, Pieces::Counted, 27}, {2204, 10, 6, 9, Pieces::Counted, 20},
    {2205, 15, 8, 12, Pieces::Counted, 27}, {2401, 12, 0, 0, Pieces::ByWeight, 27},
    {1004, 6, 1, 1, Pieces::Whole, 105},  // whole forequarters for the home market
};
const Cut kRecortesCuts[] = {
    {2401, 70, 0, 0, Pieces::ByWeight, 27}, {2205, 30, 8, 12, Pieces::Counted, 27},
};

// cuts only points at one of the static tables above, so a recipe can be copied or referenced
// without owning anything.
struct Recipe {
    int familia;
    QuarterKind quarter;  // what the order weighs in
    const char *descricao;
    std::span<const Cut> cuts;
};

const Recipe kRecipes[] = {
    {Traseiro, QuarterKind::Traseiro, "DESOSSA DE TRASEIRO", kTraseiroCuts},
    {PontaDeAgulha, QuarterKind::PontaDeAgulha, "DESOSSA DE PONTA DE AGULHA", kPontaDeAgulhaCuts},
    {Dianteiro, QuarterKind::Dianteiro, "DESOSSA DE DIANTEIRO", kDianteiroCuts},
    // Reprocessing of trimmings: a family without traceability reference, fed with forequarters.
    {Recortes, QuarterKind::Dianteiro, "REPROCESSO DE RECORTES", kRecortesCuts},
};

// An unknown family gets the first recipe, so the result is always a valid reference to static
// data.
const Recipe &recipeOf(int familia)
{
    for (const Recipe &recipe : kRecipes) {
        if (recipe.familia == familia) return recipe;
    }
    return kRecipes[0];
}

// index must come from planItems() for the same family; positions differ between the tables and
// the access is not checked.
const Cut &cutOf(int familia, int index)
{
    return recipeOf(familia).cuts[index];
}

// Which line and family each of the day's orders gets, in turn.
constexpr int kLinePattern[] = {1, 2, 5, 1, 2, 5, 1, 7, 1, 5};
constexpr int kFamilyPattern[] = {Traseiro, Dianteiro, Traseiro, PontaDeAgulha, Dianteiro,
                                  Traseiro, Recortes,  Dianteiro, Traseiro, PontaDeAgulha};

// Lines other than 5 and 7 belong to company 1. The company decides which slaughter floor,
// reception dock and sales orders an order can use.
int companyOfLine(int linha)
{
    return linha == 5 ? 2 : linha == 7 ? 3 : 1;
}

constexpr int kOwnSlaughter = 1, kOtherPlant = 2;  // ZELTA_PCP.PROCEDENCIA
// Seconds since midnight: the shift runs from 06:00 to 16:00.
constexpr int kShiftStart = 6 * 3600, kShiftLength = 10 * 3600;
constexpr int kSeparationLotSeconds = 2 * 3600;  // the US line closes a separation lot every two hours

// Gives digits without a hyphen: SIF 1234 and 5 March 2024 make "1234050324", or "050324" without
// the SIF, in which case sif is ignored.
QString rastreabilidade(int sif, const QDate &abate, bool withSif)
{
    const QString date = abate.toString(QStringLiteral("ddMMyy"));
    return withSif ? QStringLiteral("%1%2").arg(sif, 4, 10, QLatin1Char('0')).arg(date) : date;
}

// Repeats the inspection numbers of the sample companies 1 to 3, the only ones companyOfLine()
// returns; they must change together.
int companySif(int empresa)
{
    return empresa == 1 ? 1234 : empresa == 2 ? 2345 : 3456;
}

}  // namespace

// Both maps are keyed by company. A company may be absent from one of them, which reads as a null
// pointer and means it has no such source.
DeboningRoom::DeboningRoom(Plant &plant, QHash<int, SlaughterFloor *> floors, QHash<int, ReceptionDock *> docks)
    : m_plant(plant), m_floors(std::move(floors)), m_docks(std::move(docks))
{
    loadSalesOrders();
}

void DeboningRoom::loadSalesOrders()
{
    SqliteStatement select(m_plant.context.db, QStringLiteral("SELECT ID_ORDEM_VENDA, CODIGO_EMPRESA, DATA_EMISSAO, "
                                                              "ID_DESTINO_ABATE FROM ZELTA_VEN.ORDEM_VENDA "
                                                              "ORDER BY ID_ORDEM_VENDA"));
    while (select.step()) {
        // The key joins company and issue date as the database returns them, so pickSalesOrder()
        // must build its date with the same text form or it finds nothing.
        const QString key = select.value(1).toString() + QLatin1Char('|') + select.value(2).toString();
        m_salesOrders[key].append({select.value(0).toLongLong(), select.value(3).toInt()});
    }
}

DeboningRoom::SalesOrder DeboningRoom::pickSalesOrder(int empresa, const QDate &day)
{
    // Sales orders are looked up under the Monday of the week. dayOfWeek() is 1 for Monday, so a
    // Wednesday, 3, goes back two days and a Sunday, 7, six.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    const QList<SalesOrder> orders = m_salesOrders.value(QString::number(empresa) + QLatin1Char('|') + dayText(monday));
    // Some items are packed for stock, without a sales order.
    if (orders.isEmpty() || m_plant.random.chance(0.15)) return {};
    return orders.at(int(m_plant.random.between(0, orders.size() - 1)));
}

void DeboningRoom::work(const QDate &day)
{
    // Forgets the previous day's lots, so that their numbering restarts. A second call for the
    // same day would continue it.
    if (m_separationDay != day.toJulianDay()) {
        m_separationDay = day.toJulianDay();
        m_separation.clear();
    }
    const int orders = m_plant.context.options.ordersPerDay;
    for (int i = 0; i < orders; ++i) {
        const int linha = kLinePattern[i % std::size(kLinePattern)];
        // Every third day the last order stops before it packs anything.
        const bool withOutputs = !(i == orders - 1 && day.toJulianDay() % 3 == 2);
        // An order without outputs still gets its items and weighings; only the packing is left
        // out.
        runOrder(day, i, linha, companyOfLine(linha), withOutputs);
    }
}

void DeboningRoom::runOrder(const QDate &day, int orderIndex, int linha, int empresa, bool withOutputs)
{
    const int familia = kFamilyPattern[orderIndex % std::size(kFamilyPattern)];
    const qint64 tabela = ++m_plant.ids.tabelaPcp;
    // The order is scheduled for, and its entry records opened at, its start in the shift.
    const int start = m_plant.timeOfDay(kShiftStart, kShiftStart + kShiftLength - 3 * 3600);
    // The bounds for the start are 06:00 and 13:00, which leaves at least three hours of the
    // shift.
    m_plant.tables.tabelaPcp.add({tabela, linha, familia,
                                  QStringLiteral("%1 - %2").arg(QString::fromUtf8(recipeOf(familia).descricao),
                                                                day.toString(QStringLiteral("dd/MM/yyyy"))),
                                  QStringLiteral("P"), m_plant.moment(day, start), QStringLiteral("F")});
    // Planned before anything is packed, because each box row carries the id and slaughter time of
    // one of these items.
    const QList<Item> items = planItems(tabela, day, familia, empresa);
    weighIn(tabela, day, m_plant.moment(day, start), familia, empresa);
    if (withOutputs)
        packOut(tabela, day, start, familia, linha, empresa, items);
}

// Writes the planned items and returns them in recipe order. Each recipe has cuts and each cut
// gives one or two items, so the list is never empty; packOut() relies on that when it takes the
// first and last item.
QList<DeboningRoom::Item> DeboningRoom::planItems(qint64 tabela, const QDate &day, int familia, int empresa)
{
    SampleRandom &random = m_plant.random;
    QList<Item> items;
    const Recipe &recipe = recipeOf(familia);
    int cutIndex = 0;
    for (const Cut &cut : recipe.cuts) {
        // Cuts that sell abroad are often packed for two markets in the same order.
        const int count = cut.pieces == Pieces::Counted && random.chance(0.4) ? 2 : 1;
        for (int n = 0; n < count; ++n) {
            // Drawn for each item, so the two halves of a split cut may go to different markets,
            // or by chance to the same one.
            const SalesOrder sale = pickSalesOrder(empresa, day);
            Item item;
            item.id = ++m_plant.ids.itemTabelaPcp;
            item.cut = cutIndex;
            item.usMarket = sale.destino == kEua;
            // Splitting a cut keeps its total: a share of 10 becomes two items of 5, so the cut
            // still gets the same part of the boxes.
            item.weight = double(cut.share) / count;
            // The raw material's slaughter date and code, when the planner captured them.
            const QDate abate = day.addDays(-1);
            item.abate = m_plant.moment(abate, m_plant.timeOfDay(kSlaughterStart, kSlaughterEnd));
            // The plan may lack the slaughter date, but item.abate keeps it, and the boxes packed
            // for the item carry it either way.
            item.dataAbate = random.chance(0.8) ? QVariant(item.abate) : QVariant();
            // One draw picks between three outcomes: below 0.25 the full code, from 0.25 to below
            // 0.35 the date alone, otherwise NULL. Two separate draws would give other
            // proportions.
            const double coded = random.real();
            const QVariant code = coded < 0.25   ? QVariant(rastreabilidade(companySif(empresa), abate, true))
                                  : coded < 0.35 ? QVariant(rastreabilidade(0, abate, false))
                                                 : QVariant();
            m_plant.tables.itemTabelaPcp.add({item.id, tabela, m_plant.sequencial(cut.codigo),
                                              sale.id ? QVariant(sale.id) : QVariant(), empresa, dayText(day),
                                              item.dataAbate, code, int(random.between(20, 400))});
            items.append(item);
        }
        // Advances per cut and not per item, so both items of a split cut point to the same entry
        // in the recipe.
        ++cutIndex;
    }
    return items;
}

// The order's entry records and the quarters weighed into them.
void DeboningRoom::weighIn(qint64 tabela, const QDate &day, const QString &opened, int familia, int empresa)
{
    SampleRandom &random = m_plant.random;
    SlaughterFloor *floor = m_floors.value(empresa);
    ReceptionDock *dock = m_docks.value(empresa);
    // 0 means that no entry record of this kind was opened; the weighing loop below tests for it.
    qint64 own = 0, received = 0;
    if (floor) {
        own = ++m_plant.ids.ordemProducao;
        m_plant.tables.ordemProducao.add({own, tabela, kOwnSlaughter, opened,
                                          random.chance(0.8) ? QVariant(QStringLiteral("CSI-%1").arg(own, 7, 10, QLatin1Char('0')))
                                                             : QVariant(),
                                          QVariant()});
    }
    // A company without a slaughter floor takes everything from the dock, and one with both opens
    // a second record in about three orders of ten. The company must have at least one of the two,
    // since each weighing takes a piece from somewhere.
    if (dock && (!floor || random.chance(0.3))) {
        received = ++m_plant.ids.ordemProducao;
        m_plant.tables.ordemProducao.add({received, tabela, kOtherPlant, opened,
                                          QStringLiteral("CSN-%1").arg(received, 7, 10, QLatin1Char('0')),
                                          dock->originSif(day)});
    }
    const QuarterKind kind = recipeOf(familia).quarter;
    const int weighings = m_plant.context.options.weighingsPerOrder;
    for (int k = 0; k < weighings; ++k) {
        // received is set only when there is a dock, and without an own record the dock is always
        // chosen, so neither pointer is used while null.
        const bool fromDock = received && (!own || random.chance(0.3));
        const QuarterPiece piece = fromDock ? dock->take(kind, day) : floor->take(kind, day);
        // Now and then the scale's reading is lost.
        const QVariant peso = random.chance(0.005) ? QVariant() : QVariant(piece.peso);
        // Weighings are spread evenly over the shift: with 100 of them they are 360 seconds apart
        // and number 10, counted from 0, falls at 07:00. The product is taken as qint64 because k
        // times 36000 exceeds an int from k = 59,653 on.
        m_plant.tables.pesagemDesossa.add({++m_plant.ids.pesagemDesossa, fromDock ? received : own, piece.lote,
                                           piece.registro ? QVariant(piece.registro) : QVariant(),
                                           piece.sequencialProduto, peso,
                                           momentText(day, kShiftStart + int(qint64(k) * kShiftLength / weighings))});
    }
}

void DeboningRoom::packOut(qint64 tabela, const QDate &day, int start, int familia, int linha, int empresa,
                           const QList<Item> &items)
{
    SampleRandom &random = m_plant.random;
    double total = 0;
    // The sum covers the items and not the recipe's shares, so the pick below stays right whatever
    // the shares add up to.
    for (const Item &item : items) total += item.weight;
    const int boxes = m_plant.context.options.lotsPerOrder;
    // The boxes of a day carry the order's packing start, so that they stay one production of the
    // order that day. Some orders run past midnight: their last boxes carry the next day's date.
    const QString packed = m_plant.moment(day, start + m_plant.timeOfDay(20 * 60, 90 * 60));
    const QString packedOvernight = m_plant.moment(day.addDays(1), m_plant.timeOfDay(5 * 60, 2 * 3600));
    // About one order in twenty moves its last tenth past midnight: of 200 boxes, those from 180
    // on. With fewer than ten boxes the integer division gives 0 and none move.
    const int overnightFrom = random.chance(0.05) ? boxes - boxes / 10 : boxes;
    for (int b = 0; b < boxes; ++b) {
        // Weighted choice: the draw is reduced by each weight until it turns negative. With
        // weights 40, 45 and 15, a draw of 60 leaves 20 after the first item and -25 after the
        // second, so the second is chosen.
        double pick = random.real() * total;
        // The last item is preset in case rounding leaves the draw at zero or above after all the
        // weights.
        const Item *chosen = &items.last();
        for (const Item &item : items) {
            pick -= item.weight;
            if (pick < 0) {
                chosen = &item;
                break;
            }
        }
        packBox(tabela, day, b < overnightFrom ? packed : packedOvernight, familia, linha, empresa, *chosen, b);
    }

    // A few boxes come back from customers, and a few arrive from other plants and are registered
    // on the order: neither counts as the order's production.
    const int sequencial = m_plant.sequencial(cutOf(familia, items.first().cut).codigo);
    if (random.chance(0.3)) {
        // The count is drawn once, when the loop starts, and then counted down.
        for (int r = int(random.between(1, 3)); r > 0; --r) {
            const QString returned = m_plant.moment(day, m_plant.timeOfDay(kShiftStart, kShiftStart + kShiftLength));
            const QString abate = m_plant.moment(day.addDays(-1), m_plant.timeOfDay(kSlaughterStart, kSlaughterEnd));
            // The last four columns tell the kinds of box apart: a return fills only the final one
            // with its own id, a received box has the origin's SIF and the dock's item, and a
            // produced box leaves all four NULL.
            m_plant.tables.loteEntrada.add({++m_plant.ids.loteEntrada, tabela, items.first().id, linha, sequencial,
                                            empresa, QStringLiteral("DEV"), returned, abate, 10, 25.0,
                                            QVariant(), QVariant(), QVariant(), ++m_plant.ids.devolucao});
        }
    }
    if (ReceptionDock *dock = m_docks.value(empresa); dock && random.chance(0.2)) {
        // The dock registers the box item first, because its id goes into the row below.
        const qint64 received = dock->boxItem(day, sequencial);
        const QString abate = m_plant.moment(day.addDays(-2), m_plant.timeOfDay(kSlaughterStart, kSlaughterEnd));
        m_plant.tables.loteEntrada.add({++m_plant.ids.loteEntrada, tabela, items.first().id, linha, sequencial, empresa,
                                        QStringLiteral("REC"), dock->receivedAt(day), abate, 10, 25.0,
                                        dock->originSif(day), QVariant(), received, QVariant()});
    }
}

void DeboningRoom::packBox(qint64 tabela, const QDate &day, const QString &producao, int familia, int linha,
                           int empresa, const Item &item, int boxIndex)
{
    SampleRandom &random = m_plant.random;
    const Cut &cut = cutOf(familia, item.cut);
    // Starts as NULL and stays so for Uncounted, which keeps "not counted" distinct from the 0 of
    // ByWeight.
    QVariant quantidade;
    switch (cut.pieces) {
    case Pieces::Counted: quantidade = int(random.between(cut.minPieces, cut.maxPieces)); break;
    case Pieces::Uncounted: break;
    case Pieces::ByWeight: quantidade = 0; break;
    case Pieces::Whole: quantidade = 1; break;
    }
    const double spread = cut.pieces == Pieces::Whole ? 0.2 : 0.1;
    // The weight varies by 10% around the nominal one, or 20% for whole quarters, and is rounded
    // to three decimals: a 27 box lies between 24.3 and 29.7, a forequarter of 105 between 84 and
    // 126.
    const double peso = qRound(cut.boxWeight * (1 - spread + random.real() * 2 * spread) * 1000) / 1000.0;
    const qint64 lote = ++m_plant.ids.loteEntrada;
    const int sequencial = m_plant.sequencial(cut.codigo);
    m_plant.tables.loteEntrada.add({lote, tabela, item.id, linha, sequencial, empresa, QStringLiteral("PRO"),
                                    producao, item.abate, quantidade, peso, QVariant(), QVariant(), QVariant(), QVariant()});
    // Label times start at 06:30 and are spread over ten hours by box number, so they stay before
    // 16:30. They follow the order's day even when the box row itself carries the next date.
    const int seconds = kShiftStart + 1800 + int(qint64(boxIndex) * kShiftLength / m_plant.context.options.lotsPerOrder);
    if (item.usMarket) {
        labelUsBox(lote, sequencial, day, seconds);
    } else if (random.chance(0.2)) {
        // The automatic scales also weigh boxes for other markets, with labels outside any separation lot.
        const qint64 label = ++m_plant.ids.preEtiqueta;
        // The label is written before the weighing row, which refers to it, and its separation lot
        // is NULL.
        m_plant.tables.preEtiqueta.add({label, QVariant(), momentText(day, seconds)});
        m_plant.tables.producaoAutomatica.add({++m_plant.ids.producaoAutomatica, label, lote, momentText(day, seconds)});
    }
}

// US boxes: each run of a product's boxes for the US market forms a separation lot, numbered per day.
void DeboningRoom::labelUsBox(qint64 lote, int sequencial, const QDate &day, int secondsOfDay)
{
    // The first box of a product creates an empty run here; the reference then updates the stored
    // run in place.
    SeparationRun &run = m_separation[sequencial];
    // Two-hour slots counted from 06:00: 06:30 is in slot 0, 08:00 opens slot 1 and 16:29 is in
    // slot 5.
    const int slot = (secondsOfDay - kShiftStart) / kSeparationLotSeconds;
    // A new lot opens for a product's first box and whenever the slot differs from the last one,
    // earlier slots included. Each order's label times begin again at 06:30, so a later order with
    // the same product does not reuse the morning's lot but takes the next number.
    if (!run.id || run.slot != slot) {
        run.id = ++m_plant.ids.loteSeparacao;
        run.slot = slot;
        ++run.sequencia;
        m_plant.tables.loteSeparacao.add({run.id, sequencial, dayText(day), run.sequencia});
    }
    // Boxes that stay in the slot share run.id, while each gets a label of its own.
    const qint64 label = ++m_plant.ids.preEtiqueta;
    m_plant.tables.preEtiqueta.add({label, run.id, momentText(day, secondsOfDay)});
    m_plant.tables.producaoAutomatica.add({++m_plant.ids.producaoAutomatica, label, lote, momentText(day, secondsOfDay)});
}

}  // namespace erp::sample
