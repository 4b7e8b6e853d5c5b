#pragma once
// What the R20 scenario tests share: a sample ERP with master data only, the library's session on it,
// and a scenario's production rows written before each case. A case of a data table is a scenario
// (rows), the form's filters and the rows expected.
#include "R20TestRun.h"
#include "R20Plant.h"
#include "support/ErpTestFolder.h"

#include <QMetaType>
#include <QTest>
#include <functional>

using Scenario = std::function<void(R20Plant &)>;
Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(r20::R20Filtros)

// Runs a step of a case; a database error fails the case with its message instead of ending the test.
#define R20_STEP(step)                                                      \
    do {                                                                    \
        try {                                                               \
            step;                                                           \
        } catch (const platform::db::DbError &error) {                      \
            QFAIL(qPrintable(error.message() + QLatin1Char('\n') + error.statement().left(200))); \
        } catch (const platform::Error &error) {                            \
            QFAIL(qPrintable(error.message()));                             \
        }                                                                   \
    } while (false)

// The report day: production range that day (on), slaughter range the day before (off), every line and
// product, no piece type ticked (no piece-type filter); then the case's changes.
r20::R20Filtros reportDay(const std::function<void(r20::R20Filtros &)> &change = {});

// One box of order 10 (line 1) and one of order 20 (line 2) on the report day.
void twoOrdersOnTwoLines(R20Plant &p);

class R20ScenarioErp {
public:
    R20ScenarioErp();   // builds the ERP and opens Global_Library on it
    ~R20ScenarioErp();  // closes the session

    // Replaces every production row with the scenario's.
    void write(const Scenario &scenario);
    // The connection text of this ERP, for a host program that opens it too.
    QString connectionText() const { return m_erp.connectionText(); }

private:
    testsupport::ErpTestFolder m_erp;
};
