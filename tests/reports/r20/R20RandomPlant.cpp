/*
 * Writes one random scenario into an R20Plant and draws a filter set to run on it, both made again
 * from a seed. The plant is built in the order its rows depend on each other: slaughter lots and
 * carcasses, then the quarters cut from them or received, then orders with their items, boxes,
 * entry records and weighings. Two lists carry the ids from step to step, carcasses for the
 * cutting and quarters for the weighing. Every draw comes from the same Dice, so adding, removing
 * or moving one changes all that follow it for a given seed. Nothing is committed here; that is
 * left to the caller's plant.
 */
#include "R20RandomPlant.h"

#include "R20TestRun.h"

#include <QStringList>
#include <random>

namespace {

// Hands out the random values from one engine. It is passed by reference everywhere, because a
// copy would repeat the draws of the original instead of continuing them.
class Dice {
public:
    explicit Dice(quint64 seed) : m_engine(seed) {}
    // Both ends are included: between(1, 3) gives 1, 2 or 3.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_engine); }
    template <typename T>
    T pick(std::initializer_list<T> values)
    {
        // The list must not be empty, since the last index would then be -1 and the range invalid.
        // A value listed twice is twice as likely.
        return *(values.begin() + between(0, int(values.size()) - 1));
    }
    double weight(double low, double high)
    {
        // Rounds to three decimals: a draw of 12.34567 becomes 12346 / 1000, which is 12.346.
        return qRound(std::uniform_real_distribution<double>(low, high)(m_engine) * 1000) / 1000.0;
    }

private:
    std::mt19937_64 m_engine;
};

// A moment of `day`: midnight half the time, else a time of day (now and then its last second).
QString moment(Dice &dice, const QDate &day)
{
    QTime time(0, 0);
    // Half of the moments stay at midnight, 5 in 100 are 23:59:59 and the other 45 get a drawn
    // time. The last second tests the end of a day range.
    if (dice.chance(0.5))
        time = dice.chance(0.1) ? QTime(23, 59, 59) : QTime(dice.between(0, 23), dice.between(0, 59), dice.between(0, 59));
    // Gives text such as "2024-03-05 14:07:00", with the time written out at midnight too.
    return day.toString(Qt::ISODate) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

// The caller has already drawn `value` when this runs, so its draws are used up whether it is kept
// or replaced by NULL.
QVariant maybe(Dice &dice, double p, const QVariant &value)
{
    return dice.chance(p) ? value : QVariant();
}

}  // namespace

// Every draw is a statement of its own or an element of a braced list (evaluated in order), never two
// arguments of one call, so that a seed makes the same plant whatever the compiler.
void writeRandomPlant(R20Plant &p, quint64 seed, const QDate &dia)
{
    Dice dice(seed);
    // The day before, `dia` itself or the day after, so that some rows fall outside a filter on
    // one day.
    const auto day = [&] { return dia.addDays(dice.between(-1, 1)); };
    const auto destino = [&] { return dice.pick({1, 2, 3, 4, 5, 6}); };
    // Collects the draws of a row in a list; the code below then reads them by position, so a
    // value added in the middle shifts the indexes after it.
    const auto draw = [](std::initializer_list<QVariant> values) { return QVariantList(values); };

    // Slaughter: lots of one habilitation (or none), carcasses classified per side or not.
    QList<int> carcasses;
    const int slaughterLots = dice.between(1, 3);
    for (int lote = 60; lote < 60 + slaughterLots; ++lote) {
        // v holds the habilitation or NULL, the slaughter moment and the number of carcasses.
        // There is at least one lot with at least one carcass, so the list of carcasses is not
        // empty when the quarters are cut.
        const QVariantList v = draw({maybe(dice, 0.9, destino()), moment(dice, dia.addDays(-1)), dice.between(1, 3)});
        p.slaughterLot(lote, v[0], {{"DATA_ABATE", v[1]}});
        for (int k = 0; k < v[2].toInt(); ++k) {
            // Lot 61 gets the carcasses 610, 611 and 612 at most; with up to three per lot the
            // numbers of two lots cannot meet.
            const int registro = lote * 10 + k;
            // The carcass draws its own date, one or two days before `dia`, so it can differ from
            // the date of its lot. The maturation in c[4] is drawn even when c[3] says that there
            // is no chamber opening.
            const QVariantList c = draw({moment(dice, dia.addDays(-dice.between(1, 2))), maybe(dice, 0.5, destino()),
                                         maybe(dice, 0.5, destino()), dice.chance(0.4), dice.between(0, 1)});
            p.carcass(registro, lote, {{"DATA_ABATE", c[0]}, {"PROCEDENCIA_FINAL", c[1]}, {"PROCEDENCIA_FINAL_B", c[2]}});
            if (c[3].toBool()) p.chamberOpening(registro, c[4].toInt());
            carcasses << registro;
        }
    }
    // Quarters to weigh in: cut here from a carcass (or from none), or received from another plant.
    QList<int> quarters;
    // Cut and received quarters share this counter, so their lot numbers never collide: with four
    // cut quarters, 1000 to 1003, the first received one is 1004.
    int lote = 1000;
    const int cut = dice.between(2, 6);
    for (int k = 0; k < cut; ++k, ++lote) {
        // About 15 in 100 quarters get no carcass. The lot's own slaughter date, classification
        // and SIF are drawn apart from the carcass and may disagree with it.
        const QVariantList q = draw({dice.chance(0.85) ? QVariant(carcasses.at(dice.between(0, int(carcasses.size()) - 1))) : QVariant(),
                                     dice.pick({1001, 1002, 1003, 1004}), dice.between(1, 2),
                                     maybe(dice, 0.8, moment(dice, dia.addDays(-1))), maybe(dice, 0.2, destino()),
                                     maybe(dice, 0.2, 7777)});
        p.quarter(lote, q[1].toInt(), q[0], q[2].toInt(), {{"DATA_ABATE", q[3]}, {"PROCEDENCIA", q[4]}, {"CODIGO_SIF", q[5]}});
        quarters << lote;
    }
    const int received = dice.between(1, 3);
    for (int k = 0; k < received; ++k, ++lote) {
        // A destination the ERP does not have leaves the chain incomplete.
        const QVariantList r = draw({dice.pick({1001, 1002, 1003, 1004}), dice.chance(0.15) ? 99 : destino(), dice.chance(0.7),
                                     maybe(dice, 0.8, moment(dice, dia.addDays(-2))), maybe(dice, 0.7, 5555),
                                     maybe(dice, 0.7, dice.pick({4321, 2345})), maybe(dice, 0.7, dice.between(0, 1)),
                                     dice.between(0, 9), dice.chance(0.5), maybe(dice, 0.7, 1234)});
        p.receivedQuarter(lote, r[0].toInt(), r[1].toInt(), r[2].toBool(), {{"DATA_ABATE", r[3]}, {"CODIGO_SIF", r[4]}},
                          {{"SIF", r[5]}, {"MATURACAO_SANITARIA", r[6]}});
        // Of the ten values of r[7], 0 and 1 remove the tracked record, 2 to 4 add a second one
        // and 5 to 9 leave the single record as it is.
        if (r[7].toInt() < 2) {
            p.untrack(lote);
        } else if (r[7].toInt() < 5) {  // tracked twice: another record, its reception complete or not
            // The second record gets the id lot + 5000. It points either to the reception of this
            // lot, whose id is the lot number, or to 88888, a reception that is not written here.
            p.insert(QStringLiteral("ZELTA_PCP.RECEPCAO_ITEM_RASTREADO"),
                     {{"ID_RECEPCAO_ITEM_RASTREADO", lote + 5000}, {"ID_RECEPCAO_PRODUTO", r[8].toBool() ? lote : 88888},
                      {"ID_ITEM_RECEPCAO_PRODUTO", lote}, {"SIF", r[9]}, {"MATURACAO_SANITARIA", 1}});
        }
        quarters << lote;
    }

    // Production orders, their items, boxes, entry records and weighings.
    int item = 100, box = 1, separacao = 500, sequencia = 0, etiqueta = 90000, registroEntrada = 40, pesagem = 1;
    const int orders = dice.between(2, 6);
    for (int op = 10; op < 10 + orders; ++op) {
        const QVariantList o = draw({dice.pick({1, 1, 2, 5, 7, kLinhaSemParametros, 3}),
                                     dice.chance(0.9) ? QVariant(dice.pick({1, 2, 3, 4, 5})) : QVariant(), moment(dice, day()),
                                     dice.chance(0.8), dice.between(1, 3)});
        const int linha = o[0].toInt();
        p.order(op, linha, o[1], {{"DATA_PROGRAMACAO", o[2]}});
        // The boxes of an order carry one or two production moments.
        const QStringList producao = {moment(dice, day()), moment(dice, day())};
        for (int i = 0; i < o[4].toInt(); ++i, ++item) {
            const QDate abate = dia.addDays(-1);
            // it holds the product, the sales order or NULL, the production moment, the slaughter
            // moment or NULL, and a traceability code in 3 of 10 items. The code is a drawn prefix
            // followed by the slaughter day as ddMMyy.
            const QVariantList it = draw({dice.pick({2001, 2002, 2003, 2005, 2007, 2101, 2201, 2204, 2401, 1004, kProdutoEua}),
                                          maybe(dice, 0.8, dice.pick({kVendaUe, kVendaEua, kVendaMi, kVendaSemDestino, kVendaChina})),
                                          moment(dice, day()), maybe(dice, 0.7, moment(dice, abate)),
                                          dice.chance(0.3) ? QVariant(dice.pick({QStringLiteral("1234"), QString()}) +
                                                                      abate.toString(QStringLiteral("ddMMyy")))
                                                           : QVariant()});
            p.item(item, op, it[0].toInt(), it[1],
                   {{"DATA_PRODUCAO", it[2]}, {"DATA_ABATE", it[3]}, {"RASTREABILIDADE", it[4]}});
            // Leaves the item in place but without separation lots and boxes; the order still gets
            // its entry records after this loop.
            if (!o[3].toBool()) continue;  // an order without outputs
            const QVariantList s = draw({dice.between(1, 9), dice.chance(0.8), dice.chance(0.8), dice.between(0, 4)});
            // Taken before `separacao` moves on, so the boxes of this item choose between no lot
            // and the two lots written just below.
            const QVariant lotes[] = {QVariant(), separacao, separacao + 1};
            // If the first item draws 3, its lots are numbered 3 and 4; if the next draws 2, it
            // gets 6 and 7. Numbers may be left out but are not repeated.
            sequencia += s[0].toInt();  // a day's lots of a product are numbered apart
            p.separationLot(separacao, kProdutoEua, s[1].toBool() ? dia : QDate(), sequencia);
            p.separationLot(separacao + 1, kProdutoEua, s[2].toBool() ? dia : QDate(), ++sequencia);
            separacao += 2;
            for (int b = 0; b < s[3].toInt(); ++b, ++box) {
                // v[2] is the box's count: NULL in 15 of 100 boxes, zero in 15 of 100 of the rest,
                // otherwise 1 to 14. The weight in v[3] is drawn apart from it and is NULL in 5 of
                // 100.
                const QVariantList v = draw({producao.at(dice.between(0, 1)), maybe(dice, 0.9, moment(dice, abate)),
                                             dice.chance(0.15) ? QVariant() : dice.chance(0.15) ? QVariant(0) : QVariant(dice.between(1, 14)),
                                             maybe(dice, 0.95, dice.weight(5, 30)), dice.between(0, 9), dice.chance(0.5),
                                             dice.between(0, 2), dice.chance(0.15), dice.between(0, 2)});
                Values values = {{"DATA_PRODUCAO", v[0]}, {"DATA_ABATE", v[1]}, {"QUANTIDADE", v[2]}, {"PESO", v[3]}};
                // One box in ten is a return and one in ten a reception; the other eight keep the
                // table's default movement.
                if (v[4].toInt() == 0) values += Values{{"ESPECIE_MOVIMENTO", "DEV"}, {"ID_ITEM_LOTE_DEVOLUCAO", box}};
                if (v[4].toInt() == 1) values += Values{{"ESPECIE_MOVIMENTO", "REC"}, {"ID_ITEM_RECEPCAO_PRODUTO", 70000 + box}};
                p.box(box, item, values);
                if (v[5].toBool()) p.labelBox(box, lotes[v[6].toInt()]);
                if (v[7].toBool()) p.labelAgain(box, ++etiqueta, lotes[v[8].toInt()]);  // weighed by the scales again
            }
        }
        const int entryRecords = dice.between(0, 2);
        for (int e = 0; e < entryRecords; ++e, ++registroEntrada) {
            const QVariantList r = draw({dice.between(1, 3), moment(dice, day()), maybe(dice, 0.3, 4321),
                                         maybe(dice, 0.8, QStringLiteral("CSI-%1").arg(registroEntrada)), dice.between(0, 4)});
            p.entryRecord(registroEntrada, op, r[0].toInt(), {{"DATA", r[1]}, {"SIF", r[2]}, {"NUMERO_CERTIFICADO", r[3]}});
            for (int w = 0; w < r[4].toInt(); ++w, ++pesagem) {
                // Quarters are drawn with repetition, so one lot may be weighed several times and
                // into entry records of different orders. The list has at least the two quarters
                // that were cut.
                const QVariantList v = draw({quarters.at(dice.between(0, int(quarters.size()) - 1)),
                                             maybe(dice, 0.9, dice.weight(40, 90)), moment(dice, day())});
                p.weighing(pesagem, registroEntrada, v[0].toInt(), {{"PESO", v[1]}, {"DATA_MOVIMENTO", v[2]}});
            }
        }
    }
}

// Starts from the defaults without piece types and changes each filter with a probability of its
// own, so that most runs combine a few filters.
r20::R20Filtros randomFilters(quint64 seed, const QDate &dia)
{
    // Changing the seed gives the filters a sequence of their own; with the plain seed they would
    // repeat the first draws of the plant of the same seed.
    Dice dice(seed ^ 0x5eedf11e5ULL);
    r20::R20Filtros f = filtrosSemTipoDePeca(dia);
    if (dice.chance(0.15)) f.linhaProducao = dice.pick({1, 2, 5});
    f.filtrarDataProducao = dice.chance(0.8);
    // The production range starts at `dia` or up to two days before and ends at `dia` or the day
    // after, so it is never reversed.
    f.dataInicio = dia.addDays(-dice.between(0, 2));
    f.dataFim = dia.addDays(dice.between(0, 1));
    f.filtrarDataAbate = dice.chance(0.3);
    // Starts one to three days before `dia` and ends at most one day before it or on it, so this
    // range is never reversed either.
    f.dataAbateInicio = dia.addDays(-dice.between(1, 3));
    f.dataAbateFim = dia.addDays(-dice.between(0, 1));
    if (dice.chance(0.4)) {  // else no piece type ticked: no piece-type filter
        // All three may still come out false, which is again a run without piece-type filter.
        f.traseiro = dice.chance(0.6);
        f.pontaAgulha = dice.chance(0.6);
        f.dianteiro = dice.chance(0.6);
    }
    if (dice.chance(0.2)) {  // typed orders, some twice, some that do not exist
        QStringList ordens;
        for (int k = 0; k < dice.between(1, 4); ++k) ordens << QString::number(dice.between(9, 16));
        // One order per line, as in the form's text. The plant numbers its orders 10 to 15 at
        // most, so 9 and 16 match nothing.
        f.ordensProducao = ordens.join(QLatin1Char('\n'));
    }
    if (dice.chance(0.15)) {
        QStringList destinos;
        for (const char *sigla : {"UE", "EUA", "CHN", "MI", "LG"})
            if (dice.chance(0.4)) destinos << QLatin1String(sigla);
        f.destinos = destinos.join(QLatin1Char('\n'));
    }
    // 1002 occurs here among the quarters, the others among the items' products, so the filter is
    // tried on both sides.
    if (dice.chance(0.1)) f.produto = dice.pick({1002, 2001, 2005, 2007, kProdutoEua});
    f.totalizarPorHabilitacao = dice.chance(0.5);
    f.quebraLoteEua = dice.chance(0.5);
    return f;
}
