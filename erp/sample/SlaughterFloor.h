#pragma once
// A company's slaughter line (ZELTA_PEC, ZELTA_PCP): slaughter lots of one habilitation, carcasses
// classified after inspection, each side quartered into lots, and the chamber openings that release
// the carcasses to deboning. Quarters are slaughtered as deboning asks for them; what a day leaves
// waits in the chamber for the next.
#include "erp/sample/PlantModel.h"

namespace erp::sample {

class SlaughterFloor {
public:
    SlaughterFloor(Plant &plant, int empresa, int linhaAbate);

    // A quarter of that kind for deboning on `day`.
    QuarterPiece take(QuarterKind kind, const QDate &day);

private:
    struct SlaughterOrder {
        qint64 tabela = 0;
        QHash<int, qint64> itemOf;  // quarter product code -> ITEM_TABELA_PCP
    };

    void slaughterLot(const QDate &day);
    void slaughterCarcass(qint64 lote, const QDate &abate, const QString &moment, int destino, qint64 abertura);
    int finalProvenance(int destino);
    const SlaughterOrder &slaughterOrder(const QDate &abate);
    qint64 chamberOpening(const QDate &day, bool maturacao);

    Plant &m_plant;
    int m_empresa;
    int m_linha;
    QuarterPool m_chamber[kQuarterKinds];
    QHash<qint64, SlaughterOrder> m_orders;  // by slaughter day (Julian)
    QHash<qint64, int> m_sequence;           // last SEQUENCIA_ABATE by slaughter day
    QHash<qint64, int> m_lotNumber;          // last NUMERO_LOTE by slaughter day
    QHash<qint64, int> m_slaughterTime;      // seconds the line has worked, by slaughter day
    QHash<qint64, qint64> m_openings;        // by deboning day and maturation
};

}  // namespace erp::sample
