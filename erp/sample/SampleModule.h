#pragma once
// One area of the sample ERP (companies, catalogue, lines, ...). Modules run in the order of
// sampleModules(), all in one transaction, after the DDL of every schema; a module may read what the
// modules before it wrote. To add an area, write a module and add it to the list in SampleModules.cpp;
// options.days and the production knobs size it, options.seed varies it.
#include "erp/sample/SampleContext.h"

#include <memory>
#include <vector>

namespace erp::sample {

class SampleModule {
public:
    virtual ~SampleModule() = default;
    virtual QString name() const = 0;
    virtual void generate(SampleContext &context) const = 0;
};

std::vector<std::unique_ptr<SampleModule>> sampleModules();

// The modules, each in its own file.
std::unique_ptr<SampleModule> makeCompanySample();    // ZELTA_FIS: countries, companies and logos
std::unique_ptr<SampleModule> makeCatalogSample();    // ZELTA_MAT, ZELTA_VEN, ZELTA_PCP: products
std::unique_ptr<SampleModule> makeLineSample();       // ZELTA_PCP: production lines
std::unique_ptr<SampleModule> makeLivestockSample();  // ZELTA_PEC: habilitations, parameters
std::unique_ptr<SampleModule> makeSecuritySample();   // SYS: role, demo account; its companies
std::unique_ptr<SampleModule> makeSalesOrderSample();  // ZELTA_VEN: weekly sales orders per market
std::unique_ptr<SampleModule> makeProductionSample();  // slaughter, receptions, deboning, day by day

}  // namespace erp::sample
