#include "R20Scenario.h"

#include "R20Session.h"

R20Filters reportDay(const std::function<void(R20Filters &)> &change)
{
    R20Filters filters;
    filters.producaoInicio = filters.producaoFim = kDia;
    filters.abateInicio = filters.abateFim = kAbate;
    if (change) change(filters);
    return filters;
}

R20ScenarioErp::R20ScenarioErp()
{
    openEmbeddedSession(m_erp.folder(), ErpTestFolder::demoLogin());
}

R20ScenarioErp::~R20ScenarioErp()
{
    closeEmbeddedSession();
}

void R20ScenarioErp::write(const Scenario &scenario)
{
    R20Plant plant(m_erp.folder());
    if (scenario) scenario(plant);
    plant.commit();
}
