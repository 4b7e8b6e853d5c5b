/*
 * Builds a new list, owned by the caller, at each call; push order is run order, so a module must
 * stay below those whose rows it reads.
 */
#include "erp/sample/SampleModule.h"

namespace erp::sample {

std::vector<std::unique_ptr<SampleModule>> sampleModules()
{
    std::vector<std::unique_ptr<SampleModule>> modules;
    modules.push_back(makeCompanySample());
    modules.push_back(makeCatalogSample());
    modules.push_back(makeLineSample());
    modules.push_back(makeLivestockSample());
    modules.push_back(makeSecuritySample());
    modules.push_back(makeSalesOrderSample());
    modules.push_back(makeProductionSample());
    return modules;
}

}  // namespace erp::sample
