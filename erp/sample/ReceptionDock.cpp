/*
 * Supplies deboning with quarters and boxed product from other plants, writing the rows that
 * account for them. take() serves from a stock per kind and has receiveQuarters() fill it when it
 * is empty; boxItem() writes an item without touching the stock. Both go through reception(),
 * which remembers only the last day it opened, so days must come in order or a day would get a
 * second reception. Plant::startDay() must have run first, since the choices come from the day's
 * streams.
 */
#include "erp/sample/ReceptionDock.h"

#include <QtMath>

namespace erp::sample {

namespace {

// Habilitations a reception may carry (ZELTA_PEC.DESTINO_ABATE ids): UE, EUA, CHN, LG, MI.
constexpr int kReceptionDestinations[] = {1, 2, 3, 5, 6};

// This sets the lots made per item and also the quantity and weight written on the item, so these
// stay in step.
constexpr int kQuartersPerItem = 60;
// Indexed by the QuarterKind value, so the order must follow the enum.
constexpr double kQuarterWeight[kQuarterKinds] = {68, 20, 54};

}  // namespace

ReceptionDock::ReceptionDock(Plant &plant, int empresa, QList<int> originSifs)
    : m_plant(plant), m_empresa(empresa), m_originSifs(std::move(originSifs))
{
}

int ReceptionDock::originSif(const QDate &day) const
{
    // The sender rotates by day without a random draw, so every call for a day agrees. With three
    // SIFs, Julian day 2460001 leaves remainder 1 and picks the second. The list must not be
    // empty.
    return m_originSifs.at(int(day.toJulianDay() % m_originSifs.size()));
}

// Oldest quarter first. What a day leaves over stays in stock, so a later day may take quarters
// received earlier.
QuarterPiece ReceptionDock::take(QuarterKind kind, const QDate &day)
{
    QuarterPool &stock = m_stock[int(kind)];
    if (stock.empty())
        receiveQuarters(kind, day);
    // Copied before pop_front(), which would leave a reference dangling.
    const QuarterPiece piece = stock.front();
    stock.pop_front();
    return piece;
}

// Uses the time of the last reception opened, so reception() must have run for this day first.
QString ReceptionDock::receivedAt(const QDate &day) const
{
    return m_plant.moment(day, m_receptionTime);
}

qint64 ReceptionDock::boxItem(const QDate &day, int sequencialProduto)
{
    const int boxes = int(m_plant.receptionRandom.between(10, 40));
    // At 25 per box, 12 boxes weigh 300. Each call adds a new item to the day's one reception.
    return receptionItem(reception(day), day, sequencialProduto, boxes, boxes * 25.0);
}

// The day's reception, opened at the first piece that arrives.
qint64 ReceptionDock::reception(const QDate &day)
{
    if (m_receptionDay == day.toJulianDay()) return m_reception;
    SampleRandom &random = m_plant.receptionRandom;
    m_reception = ++m_plant.ids.recepcaoProduto;
    m_receptionDay = day.toJulianDay();
    m_receptionTime = m_plant.timeOfDay(7 * 3600, 11 * 3600);
    const int destino = kReceptionDestinations[random.between(0, std::size(kReceptionDestinations) - 1)];
    m_plant.tables.recepcaoProduto.add({m_reception, m_empresa, momentText(day, m_receptionTime),
                                        QStringLiteral("NF-%1").arg(m_reception, 8, 10, QLatin1Char('0')), destino});
    return m_reception;
}

qint64 ReceptionDock::receptionItem(qint64 recepcao, const QDate &day, int sequencialProduto, int pieces, double peso)
{
    SampleRandom &random = m_plant.receptionRandom;
    const int sif = originSif(day);
    // Older senders leave the item's SIF blank: it is then the tracked record's.
    const qint64 item = ++m_plant.ids.itemRecepcaoProduto;
    m_plant.tables.itemRecepcaoProduto.add({item, recepcao, sequencialProduto,
                                            random.chance(0.7) ? QVariant(sif) : QVariant(), pieces, peso});
    // Pieces of one item in three matured before shipping; for some the sender did not say.
    const int maturation = int(item % 3);
    // Item 3 gets 1, item 4 gets 0 and item 5 a null value. Taking this from the id costs no draw.
    m_plant.tables.recepcaoItemRastreado.add({++m_plant.ids.recepcaoItemRastreado, recepcao, item, sif,
                                              maturation == 0 ? QVariant(1) : maturation == 1 ? QVariant(0) : QVariant()});
    return item;
}

void ReceptionDock::receiveQuarters(QuarterKind kind, const QDate &day)
{
    SampleRandom &random = m_plant.receptionRandom;
    // The item counter is read before receptionItem() raises it: at 0 the code is 1002, at 1 it is
    // 1001. All docks and box items share the counter, so one dock need not alternate strictly.
    const int codigo = kind == QuarterKind::Traseiro ? (m_plant.ids.itemRecepcaoProduto % 2 ? 1001 : 1002)
                       : kind == QuarterKind::PontaDeAgulha ? 1003 : 1004;
    const int sequencial = m_plant.sequencial(codigo);
    const qint64 item = receptionItem(reception(day), day, sequencial, kQuartersPerItem,
                                      kQuartersPerItem * kQuarterWeight[int(kind)]);
    // The sender's slaughter and quartering of the item's quarters.
    const QString abate = m_plant.moment(day.addDays(-2), m_plant.timeOfDay(kSlaughterStart, kSlaughterEnd));
    const QString produced = m_plant.moment(day.addDays(-1), m_plant.timeOfDay(kSlaughterStart, kSlaughterEnd));
    const int sif = originSif(day);
    for (int i = 0; i < kQuartersPerItem; ++i) {
        // Varies the nominal weight by up to a tenth either way, to three decimals: 68 with a draw
        // of 0.25 gives 68 * 0.95 = 64.6. The item keeps the nominal total, 60 * 68 = 4080, so its
        // lots need not add up to it.
        const double peso = qRound(kQuarterWeight[int(kind)] * (0.9 + random.real() * 0.2) * 1000) / 1000.0;
        // The order, order item and line stay null, as the quarter is only in stock so far.
        const qint64 lote = ++m_plant.ids.loteEntrada;
        m_plant.tables.loteEntrada.add({lote, QVariant(), QVariant(), QVariant(), sequencial, m_empresa,
                                        QStringLiteral("REC"), produced, abate, 1, peso, sif, QVariant(), item,
                                        QVariant()});
        // Most received quarters are registered at quartering on arrival; the rest go straight in.
        if (random.chance(0.7))
            m_plant.tables.quarteio.add({++m_plant.ids.quarteio, lote, QVariant(), int(random.between(1, 2)),
                                         receivedAt(day)});
        m_stock[int(kind)].push_back({lote, 0, sequencial, peso});
    }
}

}  // namespace erp::sample
