#pragma once
// The deboning room (ZELTA_PCP, ZELTA_PEC): each day its lines run production orders of one family.
// An order plans its items (a cut for a sales order, or for stock), opens entry records per
// provenance (own slaughter, another plant), weighs quarters in and packs boxes out. Boxes for the US
// market go through the automatic scales with pre-labels of a separation lot; a few boxes come back
// as returns or arrive from other plants and are registered on the order.
#include "erp/sample/PlantModel.h"
#include "erp/sample/ReceptionDock.h"
#include "erp/sample/SlaughterFloor.h"

namespace erp::sample {

class DeboningRoom {
public:
    DeboningRoom(Plant &plant, QHash<int, SlaughterFloor *> floors, QHash<int, ReceptionDock *> docks);

    // One working day.
    void work(const QDate &day);

private:
    struct SalesOrder {
        qint64 id = 0;
        int destino = 0;
    };
    struct Item {
        qint64 id = 0;
        int cut = 0;  // index in the family's recipe
        bool usMarket = false;
        double weight = 0;  // share of the order's boxes
        QString abate;       // the raw material's slaughter date, as its boxes carry it
        QVariant dataAbate;  // the same, when the planner captured it
    };
    struct SeparationRun {
        qint64 id = 0;
        int sequencia = 0;
        int slot = 0;  // the two-hour slot of the shift it was opened in
    };

    void loadSalesOrders();
    void runOrder(const QDate &day, int orderIndex, int linha, int empresa, bool withOutputs);
    QList<Item> planItems(qint64 tabela, const QDate &day, int familia, int empresa);
    void weighIn(qint64 tabela, const QDate &day, const QString &opened, int familia, int empresa);
    void packOut(qint64 tabela, const QDate &day, int start, int familia, int linha, int empresa,
                 const QList<Item> &items);
    void packBox(qint64 tabela, const QDate &day, const QString &producao, int familia, int linha, int empresa,
                 const Item &item, int boxIndex);
    void labelUsBox(qint64 lote, int sequencial, const QDate &day, int secondsOfDay);
    SalesOrder pickSalesOrder(int empresa, const QDate &day);

    Plant &m_plant;
    QHash<int, SlaughterFloor *> m_floors;  // by company
    QHash<int, ReceptionDock *> m_docks;    // by company
    QHash<QString, QList<SalesOrder>> m_salesOrders;  // by company and Monday
    qint64 m_separationDay = 0;
    QHash<int, SeparationRun> m_separation;  // today's run per product (SEQUENCIAL_PRODUTO)
};

}  // namespace erp::sample
