#pragma once
// Builds a sample ERP folder: one SQLite file per stored schema, the schemas' DDL, then every sample
// module in order, in one transaction. The same options always give the same data.
#include "erp/sample/SampleOptions.h"

namespace erp::sample {

// Throws DbError, leaving no schema file of its own behind. An ERP already in the folder is kept
// unless options.force; other files of the folder are never touched.
void generateSampleErp(const SampleOptions &options);

}  // namespace erp::sample
