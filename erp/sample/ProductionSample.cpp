// The plant's production, day by day up to SampleOptions::lastDay: slaughter and quartering,
// receptions from other plants, and the deboning room's orders, weighings and boxes.
#include "erp/sample/DeboningRoom.h"
#include "erp/sample/SampleModule.h"

namespace erp::sample {

namespace {

class ProductionSample : public SampleModule {
public:
    QString name() const override { return QStringLiteral("producao"); }

    void generate(SampleContext &context) const override
    {
        const SampleOptions &options = context.options;
        if (options.days <= 0) return;
        if (!options.lastDay.isValid() || options.ordersPerDay < 1 || options.lotsPerOrder < 1 ||
            options.weighingsPerOrder < 1)
            throw platform::db::DbError(QStringLiteral("Informe a data final, e ao menos uma ordem por dia, uma "
                                                       "caixa e uma pesagem por ordem."));
        Plant plant{context, PlantTables(context.db), {}, {}};
        SqliteStatement products(context.db, QStringLiteral("SELECT CODIGO_PRODUTO, SEQUENCIAL_PRODUTO FROM ZELTA_VEN.PRODUTO"));
        while (products.step())  // by the number the code holds ("02005" is product 2005)
            plant.sequencialOf.insert(products.value(0).toString().toInt(), products.value(1).toInt());

        // Companies 1 and 2 slaughter (lines 3 and 6) and receive from each other and from a plant
        // outside the group (SIF 4321); company 3 only receives.
        SlaughterFloor floor1(plant, 1, 3), floor2(plant, 2, 6);
        ReceptionDock dock1(plant, 1, {2345, 4321}), dock2(plant, 2, {1234, 4321}), dock3(plant, 3, {1234, 2345, 4321});
        DeboningRoom room(plant, {{1, &floor1}, {2, &floor2}}, {{1, &dock1}, {2, &dock2}, {3, &dock3}});

        const QDate first = options.lastDay.addDays(1 - options.days);
        for (int d = 0; d < options.days; ++d) {
            if (options.progress && d % 30 == 0)
                options.progress(QStringLiteral("Produção: dia %1 de %2 (%3)...")
                                     .arg(d + 1).arg(options.days).arg(first.addDays(d).toString(QStringLiteral("dd/MM/yyyy"))));
            plant.startDay(first.addDays(d));
            room.work(first.addDays(d));
        }
    }
};

}  // namespace

std::unique_ptr<SampleModule> makeProductionSample()
{
    return std::make_unique<ProductionSample>();
}

}  // namespace erp::sample
