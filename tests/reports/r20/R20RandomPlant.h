#pragma once
// A small random plant for the R20 scenario ERP, made again from its seed: a few production orders
// on lines of several companies (one the test account may not see, one without parameters), dates
// around `dia` with and without a time of day, items with and without sales orders, boxes counted,
// uncounted or by weight only, returned and received lots, US boxes in dated and undated separation
// lots (some weighed twice by the scales), carcasses classified per side or not, chamber openings,
// quarters received and tracked (twice, or with an incomplete chain), entry records and weighings,
// orders without outputs. And the filters of a clerk's run on it.
#include "R20Plant.h"
#include "reports/r20/R20Filtros.h"

#include <QDate>

void writeRandomPlant(R20Plant &plant, quint64 seed, const QDate &dia);
r20::R20Filtros randomFilters(quint64 seed, const QDate &dia);
