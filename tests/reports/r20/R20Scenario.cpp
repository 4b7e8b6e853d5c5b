/*
 * Puts the shared pieces of a scenario test together: a plant written and committed, the filters
 * of the report day and the session on the sample ERP.
 */
#include "R20Scenario.h"

#include "R20Session.h"

void twoOrdersOnTwoLines(R20Plant &p)
{
    p.order(10, 1);
    p.item(100, 10, 2001, kVendaUe);
    p.box(1, 100);
    p.order(20, 2);
    p.item(200, 20, 2001, kVendaUe);
    p.box(2, 200);
}

r20::R20Filtros reportDay(const std::function<void(r20::R20Filtros &)> &change)
{
    r20::R20Filtros filters = filtrosSemTipoDePeca(kDia);  // slaughter: kAbate, the day before
    if (change) change(filters);
    return filters;
}

R20ScenarioErp::R20ScenarioErp()
{
    openEmbeddedSession(m_erp.folder(), testsupport::ErpTestFolder::demoLogin());
}

// The session is closed in the body, before the member m_erp and its folder are destroyed.
R20ScenarioErp::~R20ScenarioErp()
{
    closeEmbeddedSession();
}

void R20ScenarioErp::write(const Scenario &scenario)
{
    // A new plant empties the production tables, so no row of the previous case remains.
    R20Plant plant(m_erp.folder());
    if (scenario) scenario(plant);
    plant.commit();
}
