#include "erp/sample/SlaughterFloor.h"

#include <QtMath>

namespace erp::sample {

namespace {

// ZELTA_PEC.DESTINO_ABATE ids (LivestockSample).
enum Destino { UE = 1, EUA = 2, CHN = 3, CHL = 4, LG = 5, MI = 6 };

// Habilitation of a slaughter lot, with its weight among the plant's lots.
struct LotDestination {
    int destino;
    int weight;
};
const LotDestination kLotDestinations[] = {{UE, 20}, {EUA, 15}, {CHN, 25}, {CHL, 10}, {LG, 20}, {MI, 10}};

// Quarter products (CatalogSample) and each quarter's share of a side's weight.
constexpr int kSerrote = 1001, kCapote = 1002, kPontaDeAgulha = 1003, kDianteiro = 1004;
constexpr double kShare[kQuarterKinds] = {0.48, 0.14, 0.38};

constexpr int kMaturationDays = 4;  // a maturation lot is slaughtered this many days before deboning
constexpr int kSecondsPerHead = 30;   // the line's pace
constexpr int kLastMinute = 23 * 3600 + 59 * 60;

int pickDestination(SampleRandom &random)
{
    int total = 0;
    for (const LotDestination &d : kLotDestinations) total += d.weight;
    qint64 pick = random.between(1, total);
    for (const LotDestination &d : kLotDestinations) {
        pick -= d.weight;
        if (pick <= 0) return d.destino;
    }
    return MI;
}

}  // namespace

SlaughterFloor::SlaughterFloor(Plant &plant, int empresa, int linhaAbate)
    : m_plant(plant), m_empresa(empresa), m_linha(linhaAbate)
{
}

QuarterPiece SlaughterFloor::take(QuarterKind kind, const QDate &day)
{
    QuarterPool &pool = m_chamber[int(kind)];
    while (pool.empty())
        slaughterLot(day);
    const QuarterPiece piece = pool.front();
    pool.pop_front();
    return piece;
}

void SlaughterFloor::slaughterLot(const QDate &day)
{
    SampleRandom &random = m_plant.slaughterRandom;
    const qint64 lote = ++m_plant.ids.loteAbate;
    // One lot in eight matures in the chamber before deboning.
    const bool maturacao = lote % 8 == 0;
    const QDate abate = day.addDays(maturacao ? -kMaturationDays : -1);
    const int destino = pickDestination(random);
    const int animals = int(random.between(40, 80));
    // The line starts a lot where the one before it that day ended. The lot's moment is its
    // carcasses' and their quarters', as the floor writes them.
    int &slaughtered = m_slaughterTime[abate.toJulianDay()];
    const QString moment = m_plant.moment(abate, qMin(kSlaughterStart + slaughtered, kLastMinute));
    slaughtered += animals * kSecondsPerHead;
    m_plant.tables.loteAbate.add({lote, m_empresa, ++m_lotNumber[abate.toJulianDay()], moment, destino, animals});
    const qint64 abertura = chamberOpening(day, maturacao);
    for (int i = 0; i < animals; ++i)
        slaughterCarcass(lote, abate, moment, destino, random.chance(0.95) ? abertura : 0);
}

// After inspection most carcasses are classified: to the lot's habilitation or, when they fail it,
// to a lower one; now and then one side is classified apart, or not at all.
int SlaughterFloor::finalProvenance(int destino)
{
    return m_plant.slaughterRandom.chance(0.8) ? destino : (m_plant.slaughterRandom.chance(0.5) ? LG : MI);
}

void SlaughterFloor::slaughterCarcass(qint64 lote, const QDate &abate, const QString &moment, int destino,
                                      qint64 abertura)
{
    SampleRandom &random = m_plant.slaughterRandom;
    QVariant final, finalB;
    if (random.chance(0.7)) {
        final = finalProvenance(destino);
        const double side = random.real();
        finalB = side < 0.85 ? final : side < 0.95 ? QVariant(finalProvenance(destino)) : QVariant();
    }
    const double carcass = 230 + random.real() * 100;
    const qint64 registro = ++m_plant.ids.registroAbate;
    m_plant.tables.registroAbate.add({registro, lote, moment, ++m_sequence[abate.toJulianDay()],
                                      qRound(carcass * 1000) / 1000.0, final, finalB});
    if (abertura)
        m_plant.tables.aberturaCamaraItem.add({++m_plant.ids.aberturaCamaraItem, abertura, registro});

    const SlaughterOrder &order = slaughterOrder(abate);
    const int traseiro = random.chance(0.8) ? kSerrote : kCapote;
    const int products[kQuarterKinds] = {traseiro, kPontaDeAgulha, kDianteiro};
    for (int banda = 1; banda <= 2; ++banda) {
        for (int kind = 0; kind < kQuarterKinds; ++kind) {
            const double peso = qRound(carcass / 2 * kShare[kind] * (0.95 + random.real() * 0.1) * 1000) / 1000.0;
            // A few quarters are classified on their own at quartering.
            const QVariant procedencia = random.chance(0.05) ? QVariant(random.chance(0.5) ? CHN : LG) : QVariant();
            const qint64 loteEntrada = ++m_plant.ids.loteEntrada;
            const int sequencial = m_plant.sequencial(products[kind]);
            m_plant.tables.loteEntrada.add({loteEntrada, order.tabela, order.itemOf.value(products[kind]), m_linha,
                                            sequencial, m_empresa, QStringLiteral("PRO"), moment, moment, 1,
                                            peso, QVariant(), procedencia, QVariant(), QVariant()});
            m_plant.tables.quarteio.add({++m_plant.ids.quarteio, loteEntrada, registro, banda, moment});
            m_chamber[kind].push_back({loteEntrada, registro, sequencial, peso});
        }
    }
}

// The slaughter line's order of the day: its outputs are the quarters.
const SlaughterFloor::SlaughterOrder &SlaughterFloor::slaughterOrder(const QDate &abate)
{
    auto it = m_orders.find(abate.toJulianDay());
    if (it != m_orders.end()) return *it;
    SlaughterOrder order;
    order.tabela = ++m_plant.ids.tabelaPcp;
    // Scheduled for the start of the slaughter shift; its items are the day's quarters.
    const QString start = m_plant.moment(abate, kSlaughterStart);
    m_plant.tables.tabelaPcp.add({order.tabela, m_linha, QVariant(),
                                  QStringLiteral("ABATE E QUARTEIO %1").arg(abate.toString(QStringLiteral("dd/MM/yyyy"))),
                                  QStringLiteral("P"), start, QStringLiteral("F")});
    for (int codigo : {kSerrote, kCapote, kPontaDeAgulha, kDianteiro}) {
        const qint64 item = ++m_plant.ids.itemTabelaPcp;
        m_plant.tables.itemTabelaPcp.add({item, order.tabela, m_plant.sequencial(codigo), QVariant(), m_empresa,
                                          dayText(abate), start, QVariant(), QVariant()});
        order.itemOf.insert(codigo, item);
    }
    return *m_orders.insert(abate.toJulianDay(), order);
}

qint64 SlaughterFloor::chamberOpening(const QDate &day, bool maturacao)
{
    const qint64 key = day.toJulianDay() * 2 + (maturacao ? 1 : 0);
    auto it = m_openings.constFind(key);
    if (it != m_openings.constEnd()) return *it;
    const qint64 id = ++m_plant.ids.aberturaCamara;
    m_plant.tables.aberturaCamara.add({id, m_empresa, maturacao ? 9 : 1 + int(day.dayOfWeek() % 4),
                                       momentText(day, 5 * 3600), maturacao ? 1 : 0});
    m_openings.insert(key, id);
    return id;
}

}  // namespace erp::sample
