#pragma once
// A company's receiving dock (ZELTA_VEN, ZELTA_PCP): receptions of quarters and boxes from other
// plants, each with the habilitation it carries, its items, one tracked record per item (the plant
// that slaughtered, whether the pieces matured) and a lot per received quarter, most of them
// registered at quartering on arrival.
#include "erp/sample/PlantModel.h"

namespace erp::sample {

class ReceptionDock {
public:
    ReceptionDock(Plant &plant, int empresa, QList<int> originSifs);

    // The plant the day's receptions come from.
    int originSif(const QDate &day) const;

    // A received quarter of that kind for deboning on `day`.
    QuarterPiece take(QuarterKind kind, const QDate &day);

    // An item of boxed product received on `day` (ITEM_RECEPCAO_PRODUTO).
    qint64 boxItem(const QDate &day, int sequencialProduto);
    // When the day's reception arrived, as a date of a lot registered on arrival.
    QString receivedAt(const QDate &day) const;

private:
    qint64 reception(const QDate &day);
    qint64 receptionItem(qint64 recepcao, const QDate &day, int sequencialProduto, int pieces, double peso);
    void receiveQuarters(QuarterKind kind, const QDate &day);

    Plant &m_plant;
    int m_empresa;
    QList<int> m_originSifs;
    QuarterPool m_stock[kQuarterKinds];
    qint64 m_receptionDay = 0;  // Julian day of m_reception
    qint64 m_reception = 0;
    int m_receptionTime = 0;    // its time of day
};

}  // namespace erp::sample
