#pragma once
// What the sample ERP generator is asked to build.
#include "erp/ConnectionText.h"

namespace erp::sample {

struct SampleOptions {
    QString folder;         // the ERP folder ("server name") to create
    bool force = false;     // replace the schema files of an existing ERP in that folder
    ErpLogin login;         // the demo account and the role password (demo-connection.txt)
    quint64 seed = 20240305;  // every random choice derives from it: same options, same ERP
    int days = 0;           // production days to generate (production modules; 0: master data only)
};

}  // namespace erp::sample
