#pragma once
// What the sample ERP generator is asked to build.
#include "erp/ConnectionText.h"

#include <QDate>
#include <functional>

namespace erp::sample {

struct SampleOptions {
    QString folder;         // the ERP folder ("server name") to create
    bool force = false;     // replace the schema files of an existing ERP in that folder
    ErpLogin login;         // the demo account and the role password (demo-connection.txt)
    quint64 seed = 20240305;  // every random choice derives from it: same options, same ERP

    // Production (0 days: master data only). The plant works every day up to lastDay; each day its
    // deboning lines run ordersPerDay production orders that weigh weighingsPerOrder quarters and
    // pack lotsPerOrder boxes (a large plant: 20 orders, 4,000 weighings, 5,000 boxes a day).
    int days = 0;
    QDate lastDay{2024, 3, 5};
    int ordersPerDay = 20;
    int lotsPerOrder = 250;
    int weighingsPerOrder = 200;
    // Times of day in the date columns that hold one in a plant's ERP (lot production, slaughter,
    // scheduling, entry records, reception); otherwise those dates stand at midnight, as the demo's
    // do. Either way the same seed gives the same rows, ids and weights.
    bool timesOfDay = false;

    std::function<void(const QString &)> progress;  // told what is being written, when set
};

}  // namespace erp::sample
