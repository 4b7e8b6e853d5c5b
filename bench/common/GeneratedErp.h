#pragma once
// A sample ERP for a benchmark: generated once into options.folder and reused while the benchmark
// program, the ERP's schema and the generator's options stay the same (a stamp file beside it).
#include "erp/sample/SampleOptions.h"

#include <QString>

QString generatedErp(erp::sample::SampleOptions options);
