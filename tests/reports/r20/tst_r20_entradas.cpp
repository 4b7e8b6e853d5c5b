// The R20 report's entries on real rows: the entries of the order being printed per piece type
// (Q_RelEntradas) and per piece type and habilitation (Q_RelEntrTotalPorHabilit) with their branches
// and the provenance rule, the orders without outputs (Q_EntradasSemSaidas) and the nomenclature flag.
#include "R20Scenario.h"
#include "session/U_Global_Library.h"
#include "platform/db/WallClock.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The expected texts below list their cells in this order, so a change here means changing every
// expected row. In "TRASEIRO SERROTE|10|1234-040324|..." the 10 is the order and 1234-040324 the
// traceability code.
const QStringList kEntradas = {"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                               "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"};
// Has no order column but has HABILITACAO after the certificate, so the same entry reads
// differently in the two data sets.
const QStringList kPorHabilitacao = {"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                     "CERTIFICADO_SANITARIO", "HABILITACAO", "TOTAL", "PESO", "SIF"};

// The zeros and colons are not format letters, so they are copied as they stand and kDia becomes
// "2024-03-05 00:00:00".
QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// Order 10 with a box on the report day (so that it qualifies) and its own-slaughter entry record 50.
void qualifyingOrder(R20Plant &p, int linha = 1, const QVariant &familia = 1, const Values &entryRecord = {})
{
    p.order(10, linha, familia);
    p.item(100, 10, 2001, kVendaUe);
    p.box(1, 100);
    p.entryRecord(50, 10, 1, entryRecord);
}

// Carcass 70 of slaughter lot 60 (habilitation CHN), its quarter `lote` cut from `banda`, weighed into 50.
void ownQuarter(R20Plant &p, int lote = 80, int codigo = 1001, const Values &carcass = {}, int banda = 1,
                const Values &quarter = {})
{
    p.slaughterLot(60, 3);
    p.carcass(70, 60, carcass);
    p.quarter(lote, codigo, 70, banda, quarter);
    // The weighing takes product and carcass from the quarter's lot, so the quarter has to be
    // written before it. Its id is the lot number; scenarios that add more weighings use 81, 82
    // and so on.
    p.weighing(lote, 50, lote);
}

// Quarter 90 received from SIF 4321 with the habilitation UE, weighed into entry record 51 (another plant).
void receivedQuarter(R20Plant &p, bool quartered, const Values &tracked = {}, int codigo = 1002)
{
    p.entryRecord(51, 10, 2, {{"SIF", 4321}});
    // The lot says 5555 while the entry record says 4321, so an expected row shows which of the
    // two SIFs the report used.
    p.receivedQuarter(90, codigo, 1, quartered, {{"CODIGO_SIF", 5555}}, tracked);
    p.weighing(90, 51, 90);
}

// Order 40 of line 1 (traseiro) without outputs: an item, entry record 41 and quarter 80 of carcass 70.
void withoutOutputs(R20Plant &p)
{
    // No box is written, which is what makes the order one without outputs. The slaughter lot,
    // carcass and quarter have the same ids as in ownQuarter, so a scenario here calls one or the
    // other.
    p.order(40);
    p.item(400, 40, 2001);
    p.entryRecord(41, 40);
    p.slaughterLot(60, 3);
    p.carcass(70, 60);
    p.quarter(80, 1001, 70);
    p.weighing(1, 41, 80);
}

// The second scenario may build on rows of the first, for example open the chamber for its carcass
// 70. Both are captured by value because the result is kept in the data table and runs long after
// this call.
Scenario both(const Scenario &first, const Scenario &second)
{
    return [=](R20Plant &p) {
        first(p);
        second(p);
    };
}

// Serves both as the change given to reportDay and as a plain call inside another change.
const auto grouped = [](r20::R20Filtros &f) { f.totalizarPorHabilitacao = true; };

}  // namespace

// Each test writes the rows of its case into the same ERP, runs the report's steps on them and
// compares the data sets as text. The slots ending in _data build the table of cases for the test
// of the same name, and because every write replaces all production rows, the cases do not depend
// on their order.
class tst_R20Entradas : public QObject {
    Q_OBJECT
private slots:
    // The ERP and its session are built once for the whole class; a case replaces only the
    // production rows.
    void initTestCase() { m_erp = std::make_unique<R20ScenarioErp>(); }
    void cleanupTestCase() { m_erp.reset(); }

    void byPieceType_data();
    void byPieceType();
    void orderQualifies_data();
    void orderQualifies();
    void byHabilitation_data();
    void byHabilitation();
    void ordersWithoutOutputs_data();
    void ordersWithoutOutputs();
    void nomenclature_data();
    void nomenclature();
    void timesOfDay_data();
    void timesOfDay();
    void onlyPermittedCompanies_data();
    void onlyPermittedCompanies();

private:
    // The run's steps up to the entries of the main data set's first row (or of order `op`).
    void openEntries(r20::TR20Run &run, const Scenario &scenario, const r20::R20Filtros &filters);

    // A pointer, so that cleanupTestCase decides when the session is closed and the folder goes.
    std::unique_ptr<R20ScenarioErp> m_erp;
};

// The order of the steps is fixed: rows first, then staging, then the main data set, whose current
// row tells reabreEntradas which order to query. Errors are thrown on to the R20_STEP around the
// call, because a QFAIL in here would leave only this helper and not the test.
void tst_R20Entradas::openEntries(r20::TR20Run &run, const Scenario &scenario, const r20::R20Filtros &filters)
{
    m_erp->write(scenario);
    run.estagia(filters);
    run.abreRelatorio();
    run.reabreEntradas();
}

// Each case gives the expected rows of both data sets. An order with outputs fills one of them,
// depending on the grouping; an order without outputs fills both.
void tst_R20Entradas::byPieceType_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QStringList>("porHabilitacao");
    // One quarter 80 on order 10, with the line, the family, the quarter's product and the entry
    // record left to the case.
    const auto own = [](int linha, const QVariant &familia, int codigo, const Values &entryRecord = {}) -> Scenario {
        return [=](R20Plant &p) {
            qualifyingOrder(p, linha, familia, entryRecord);
            ownQuarter(p, 80, codigo);
        };
    };
    // The code 1234-040324 is the SIF followed by the slaughter day 04/03/2024 as ddMMyy. CSI-50
    // is the certificate of entry record 50, then come one weighing, its default weight of 50 and
    // the SIF.
    QTest::newRow("own quartered hindquarter")
        << own(1, 1, 1001) << reportDay()
        << QStringList{"TRASEIRO SERROTE|10|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"} << QStringList{};
    QTest::newRow("ponta de agulha") << own(1, 2, 1003) << reportDay()
                                     << QStringList{"PONTA DE AGULHA|10|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"}
                                     << QStringList{};
    QTest::newRow("dianteiro") << own(1, 3, 1004) << reportDay()
                               << QStringList{"DIANTEIRO|10|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"}
                               << QStringList{};
    // Family 5 has no reference to a piece type, so the row is described by the product's code and
    // name instead.
    QTest::newRow("order of a family without reference: the product")
        << own(1, 5, 1004) << reportDay()
        << QStringList{"1004 - DIANTEIRO|10|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"} << QStringList{};
    // The default weight, 60 and a NULL make 50 + 60 = 110, while TOTAL counts all three
    // weighings: a NULL weight adds nothing but does not remove the row.
    QTest::newRow("weighings add up") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        ownQuarter(p);
        p.quarter(81, 1001, 70, 2);
        p.weighing(81, 50, 81, {{"PESO", 60}});
        p.quarter(82, 1001, 70, 2);
        p.weighing(82, 50, 82, {{"PESO", QVariant()}});
    }) << reportDay() << QStringList{"TRASEIRO SERROTE|10|1234-040324|04/03/2024|05/03/2024|CSI-50|3|110|1234"}
                              << QStringList{};
    // The quarter's lot says 01/03/2024, yet both the date and the code show 04/03/2024, the date
    // of the carcass.
    QTest::newRow("slaughter record's date before the lot's") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        ownQuarter(p, 80, 1001, {}, 1, {{"DATA_ABATE", day(kAbate.addDays(-3))}});
    }) << reportDay() << QStringList{"TRASEIRO SERROTE|10|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"}
                                                              << QStringList{};
    // The entry record's SIF goes into the code only; the last column keeps the line's 1234.
    QTest::newRow("traceability with the entry record's SIF")
        << own(1, 1, 1001, {{"SIF", 4321}}) << reportDay()
        << QStringList{"TRASEIRO SERROTE|10|4321-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"} << QStringList{};
    QTest::newRow("line without SIF: the company's") << own(2, 1, 1001) << reportDay()
                                                     << QStringList{"TRASEIRO SERROTE|10|1234-040324|04/03/2024|05/03/2024|"
                                                                    "CSI-50|1|50|1234"}
                                                     << QStringList{};
    QTest::newRow("another company's line") << own(5, 1, 1001) << reportDay()
                                            << QStringList{"TRASEIRO SERROTE|10|2345-040324|04/03/2024|05/03/2024|"
                                                           "CSI-50|1|50|2345"}
                                            << QStringList{};
    // The last column shows 4321 and not the lot's 5555, and the slaughter date is 03/03/2024, a
    // day before the one of the plant's own carcasses.
    QTest::newRow("received, quartered: the reception's SIF and slaughter date") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, true);
    }) << reportDay() << QStringList{"TRASEIRO SERROTE|10|4321-030324|03/03/2024|05/03/2024|CSI-51|1|50|4321"}
                                                                                 << QStringList{};
    QTest::newRow("received, tracked twice, once to a destination not on file: counted once, the reception's")
        << Scenario([](R20Plant &p) {
               qualifyingOrder(p);
               receivedQuarter(p, true);
               // The second tracked record has SIF 6666 and a reception whose destination 99 is
               // not on file. A plain join would count the weighing twice; the row must keep TOTAL
               // 1, weight 50 and SIF 4321.
               p.insert("ZELTA_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 91}, {"ID_DESTINO_ABATE", 99}});
               p.insert("ZELTA_PCP.RECEPCAO_ITEM_RASTREADO", {{"ID_RECEPCAO_ITEM_RASTREADO", 91},
                                                             {"ID_RECEPCAO_PRODUTO", 91},
                                                             {"ID_ITEM_RECEPCAO_PRODUTO", 90},
                                                             {"SIF", 6666}});
           })
        << reportDay() << QStringList{"TRASEIRO SERROTE|10|4321-030324|03/03/2024|05/03/2024|CSI-51|1|50|4321"}
        << QStringList{};
    // Without the tracked record the last column falls back to the lot's 5555, while the code
    // still begins with 4321.
    QTest::newRow("received, quartered, without tracked record: the lot's SIF") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, true);
        p.untrack(90);
    }) << reportDay() << QStringList{"TRASEIRO SERROTE|10|4321-030324|03/03/2024|05/03/2024|CSI-51|1|50|5555"}
                                                                                       << QStringList{};
    // An unquartered quarter has no piece name, so the description is product 1002 with its name.
    QTest::newRow("received, not quartered: the product, the lot's SIF and date") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, false);
    }) << reportDay() << QStringList{"1002 - TRASEIRO CAPOTE|10|4321-030324|03/03/2024|05/03/2024|CSI-51|1|50|5555"}
                                                                                  << QStringList{};
    // Descriptions are compared as text, so "1002 - ..." comes before "TRASEIRO SERROTE". The two
    // rows of that piece then follow their codes, 1234-030324 before 1234-040324.
    QTest::newRow("rows by piece type, then traceability code") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        ownQuarter(p);
        // A second carcass of the same slaughter lot, killed a day earlier, which keeps the two
        // quarters from being added up in one row.
        p.carcass(71, 60, {{"DATA_ABATE", day(kAbate.addDays(-1))}});
        p.quarter(81, 1001, 71);
        p.weighing(81, 50, 81);
        receivedQuarter(p, false);
    }) << reportDay() << QStringList{"1002 - TRASEIRO CAPOTE|10|4321-030324|03/03/2024|05/03/2024|CSI-51|1|50|5555",
                                     "TRASEIRO SERROTE|10|1234-030324|03/03/2024|05/03/2024|CSI-50|1|50|1234",
                                     "TRASEIRO SERROTE|10|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"}
                                                                   << QStringList{};
    // The quarter that is a "TRASEIRO SERROTE" per piece type is named "TRASEIRO CAPOTE" here,
    // with CHN from its slaughter lot.
    QTest::newRow("grouped by habilitation: none per piece type")
        << own(1, 1, 1001) << reportDay(grouped) << QStringList{}
        << QStringList{"TRASEIRO CAPOTE|1234-040324|04/03/2024|05/03/2024|CSI-50|CHN|1|50|1234"};
    QTest::newRow("only the order being printed") << Scenario([](R20Plant &p) {
        ownQuarter(p);  // weighed into order 20's entry record 50
        p.order(20);
        p.item(200, 20, 2001, kVendaUe);
        p.box(2, 200);
        p.entryRecord(50, 20);
        p.order(30);
        p.item(300, 30, 2001, kVendaUe);
        p.box(3, 300);
        p.entryRecord(52, 30);
        // A quarter of the same carcass for order 30. If the entries were not limited to the order
        // being printed, a second row with CSI-52 and weight 70 would appear.
        p.quarter(81, 1001, 70, 2);
        p.weighing(81, 52, 81, {{"PESO", 70}});
    }) << reportDay() << QStringList{"TRASEIRO SERROTE|20|1234-040324|04/03/2024|05/03/2024|CSI-50|1|50|1234"}
                                                  << QStringList{};
    // The description is the product even though the quarter is the same as in the first case, and
    // the rows by habilitation are there although grouping is off.
    QTest::newRow("order without outputs: the product, the company's SIF")
        << Scenario(withoutOutputs) << reportDay()
        << QStringList{"1001 - TRASEIRO SERROTE|40|1234-040324|04/03/2024|05/03/2024|CSI-41|1|50|1234"}
        << QStringList{"TRASEIRO CAPOTE|1234-040324|04/03/2024|05/03/2024|CSI-41|CHN|1|50|1234"};
    // The same rows as without grouping: for an order without outputs the switch changes neither
    // data set.
    QTest::newRow("order without outputs, grouped")
        << Scenario(withoutOutputs) << reportDay(grouped)
        << QStringList{"1001 - TRASEIRO SERROTE|40|1234-040324|04/03/2024|05/03/2024|CSI-41|1|50|1234"}
        << QStringList{"TRASEIRO CAPOTE|1234-040324|04/03/2024|05/03/2024|CSI-41|CHN|1|50|1234"};
    // There is no order at all, so the main data set has no current row; reopening the entries
    // must then give empty data sets and no error.
    QTest::newRow("empty report: no entries") << Scenario([](R20Plant &p) { ownQuarter(p); }) << reportDay()
                                              << QStringList{} << QStringList{};
}

// Both data sets are compared in every case, so a branch that fills the wrong one fails as well.
void tst_R20Entradas::byPieceType()
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(QStringList, entradas);
    QFETCH(QStringList, porHabilitacao);
    r20::TR20Run run;
    R20_STEP(openEntries(run, scenario, filters));
    QCOMPARE(rowsOf(*run.cds_RelEntradas, kEntradas), entradas);
    QCOMPARE(rowsOf(*run.cds_RelEntrTotalPorHabilit, kPorHabilitacao), porHabilitacao);
}

// The entries of order 10 for a production date (the date of the order's first row in the report):
// only when the order has an output lot that day that meets the report's filters.
void tst_R20Entradas::orderQualifies_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<QDate>("dataProducao");
    QTest::addColumn<bool>("qualifies");
    // Order 10 with one box on kDia, of slaughter day kAbate and sales order 901 (UE), and quarter
    // 80 of product 1001 weighed in. Each case changes the filter or the date asked for.
    const Scenario order = [](R20Plant &p) {
        qualifyingOrder(p);
        ownQuarter(p);
    };
    QTest::newRow("a box that day") << order << reportDay() << kDia << true;
    QTest::newRow("no box that day") << order << reportDay() << kDia.addDays(1) << false;
    // The return is the only box on that day, and a return does not count as an output.
    QTest::newRow("only a return that day") << both(order, [](R20Plant &p) {
        p.box(2, 100, {{"DATA_PRODUCAO", day(kDia.addDays(1))}, {"ESPECIE_MOVIMENTO", "DEV"}});
    }) << reportDay() << kDia.addDays(1) << false;
    // Only order 11 is typed, so order 10 is not staged although it has a box on the day.
    QTest::newRow("not staged under key 1") << order << reportDay([](r20::R20Filtros &f) { f.ordensProducao = QStringLiteral("11"); }) << kDia << false;
    QTest::newRow("line pattern") << order << reportDay([](r20::R20Filtros &f) {
        f.linhaProducao = 2;
        f.ordensProducao = QStringLiteral("10");
    }) << kDia << false;
    QTest::newRow("slaughter range: the box's slaughter date in it")
        << order << reportDay([](r20::R20Filtros &f) { f.filtrarDataAbate = true; }) << kDia << true;
    // The range is moved to 03/03/2024 alone, a day before the box's slaughter date.
    QTest::newRow("slaughter range: the box's slaughter date out of it") << order << reportDay([](r20::R20Filtros &f) {
        f.filtrarDataAbate = true;
        f.dataAbateInicio = f.dataAbateFim = kAbate.addDays(-1);
    }) << kDia << false;
    QTest::newRow("destination of the box") << order << reportDay([](r20::R20Filtros &f) { f.destinos = QStringLiteral("UE"); }) << kDia
                                            << true;
    // CHN is the habilitation of the slaughter lot of the weighed quarter. The order still does
    // not qualify, because the filter looks at the destination of the box, which is UE.
    QTest::newRow("another destination") << order << reportDay([](r20::R20Filtros &f) { f.destinos = QStringLiteral("CHN"); }) << kDia
                                         << false;
    // The product is matched with what was weighed in, so the quarter's 1001 qualifies the order,
    // while the box's own product 2001 in the next case does not.
    QTest::newRow("product pattern on the weighed quarter")
        << order << reportDay([](r20::R20Filtros &f) { f.produto = 1001; }) << kDia << true;
    QTest::newRow("product pattern: the box's product is not weighed")
        << order << reportDay([](r20::R20Filtros &f) { f.produto = 2001; }) << kDia << false;
}

// Asks for the entries of order 10 directly, without opening the main data set, so that a date
// without a row in the report can be tried too.
void tst_R20Entradas::orderQualifies()
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(QDate, dataProducao);
    QFETCH(bool, qualifies);
    m_erp->write(scenario);
    r20::TR20Run run;
    // Both groupings go through the same run, so the second pass also shows that staging again
    // leaves nothing behind from the first.
    for (const bool agrupar : {false, true}) {
        filters.totalizarPorHabilitacao = agrupar;
        R20_STEP(run.estagia(filters));
        R20_STEP(run.abreEntradas(10, platform::db::wallClock(dataProducao)));
        auto &shown = agrupar ? *run.cds_RelEntrTotalPorHabilit : *run.cds_RelEntradas;
        auto &hidden = agrupar ? *run.cds_RelEntradas : *run.cds_RelEntrTotalPorHabilit;
        // One weighing, shown under the date asked for; the date prints without a time because it
        // is midnight.
        QCOMPARE(rowsOf(shown, {"TOTAL", "DATA_PRODUCAO"}),
                 qualifies ? QStringList{"1|" + dataProducao.toString(QStringLiteral("dd/MM/yyyy"))} : QStringList{});
        QVERIFY(hidden.isEmpty());
    }
}

// Every case is an order whose entries are grouped by habilitation. The cases go through the
// places where the habilitation can come from: the quarter, the side of the carcass, the slaughter
// lot or the reception.
void tst_R20Entradas::byHabilitation_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<QStringList>("expected");
    // The side matters only where the company classifies by side, and the line decides the
    // company; both therefore vary by case.
    const auto own = [](const Values &carcass, int banda = 1, const Values &quarter = {}, int linha = 1) -> Scenario {
        return [=](R20Plant &p) {
            qualifyingOrder(p, linha);
            ownQuarter(p, 80, 1001, carcass, banda, quarter);
        };
    };
    // %1 stands in two places, the start of the code and the last column, so this serves only the
    // cases where both show the same SIF.
    const auto habilitation = [](const char *sigla, const char *sif = "1234") {
        return QStringList{QStringLiteral("TRASEIRO CAPOTE|%1-040324|04/03/2024|05/03/2024|CSI-50|%2|1|50|%1")
                               .arg(QLatin1String(sif), QLatin1String(sigla))};
    };
    const Values classified = {{"PROCEDENCIA_FINAL", 1}, {"PROCEDENCIA_FINAL_B", 5}};  // UE, side 2 LG

    QTest::newRow("not classified: the slaughter lot's") << own({}) << reportDay(grouped) << habilitation("CHN");
    // The chamber opening adds MATURADO to the name and leaves the habilitation alone; in the next
    // case an opening with 0 does not change the name.
    QTest::newRow("matured in the chamber") << both(own({}), [](R20Plant &p) { p.chamberOpening(70, 1); })
                                            << reportDay(grouped)
                                            << QStringList{"TRASEIRO CAPOTE MATURADO|1234-040324|04/03/2024|05/03/2024|"
                                                           "CSI-50|CHN|1|50|1234"};
    QTest::newRow("chamber without maturation") << both(own({}), [](R20Plant &p) { p.chamberOpening(70, 0); })
                                                << reportDay(grouped) << habilitation("CHN");
    // For a carcass without classification the code takes the entry record's SIF 4321, while the
    // last column stays 1234.
    QTest::newRow("not classified: the entry record's SIF in the code")
        << Scenario([](R20Plant &p) {
               qualifyingOrder(p, 1, 1, {{"SIF", 4321}});
               ownQuarter(p);
           })
        << reportDay(grouped)
        << QStringList{"TRASEIRO CAPOTE|4321-040324|04/03/2024|05/03/2024|CSI-50|CHN|1|50|1234"};
    // Company 1 classifies by side: side 1 reads PROCEDENCIA_FINAL, which is 1 (UE), and side 2
    // reads PROCEDENCIA_FINAL_B, which is 5 (LG).
    QTest::newRow("classified, by side: side 1") << own(classified, 1) << reportDay(grouped) << habilitation("UE");
    QTest::newRow("classified, by side: side 2") << own(classified, 2) << reportDay(grouped) << habilitation("LG");
    // An empty side 2 falls back to the slaughter lot's CHN and not to the UE of side 1.
    QTest::newRow("classified, by side: side 2 unclassified, the slaughter lot's")
        << own({{"PROCEDENCIA_FINAL", 1}}, 2) << reportDay(grouped) << habilitation("CHN");
    // Company 2 does not classify by side, so the quarter of side 2 gets the UE of
    // PROCEDENCIA_FINAL.
    QTest::newRow("classified, not by side") << own(classified, 2, {}, 5) << reportDay(grouped)
                                             << habilitation("UE", "2345");
    // Without parameters the rule is the same as not by side, giving UE. The line's 4444 is in the
    // code, but the last column is NULL.
    QTest::newRow("classified, company without parameters")
        << own(classified, 2, {}, kLinhaSemParametros) << reportDay(grouped)
        << QStringList{"TRASEIRO CAPOTE|4444-040324|04/03/2024|05/03/2024|CSI-50|UE|1|50|<null>"};  // a company without SIF
    // The quarter's own 4 (CHL) goes before the LG that its side would give.
    QTest::newRow("classified: the quarter's own classification first")
        << own(classified, 2, {{"PROCEDENCIA", 4}}) << reportDay(grouped) << habilitation("CHL");
    // The entry record is the same as in the unclassified case above, but with a classified
    // carcass the code starts with 1234.
    QTest::newRow("classified: the line's SIF in the code, not the entry record's")
        << Scenario([](R20Plant &p) {
               qualifyingOrder(p, 1, 1, {{"SIF", 4321}});
               ownQuarter(p, 80, 1001, {{"PROCEDENCIA_FINAL", 1}});
           })
        << reportDay(grouped) << habilitation("UE");
    // The classification drops the row of a product without traced family; in the next case,
    // without classification, the same product keeps its row and only the name is NULL.
    QTest::newRow("classified, material without traced family: left out")
        << Scenario([](R20Plant &p) {
               qualifyingOrder(p);
               ownQuarter(p, 80, 2401, {{"PROCEDENCIA_FINAL", 1}});
           })
        << reportDay(grouped) << QStringList{};
    QTest::newRow("not classified, material without traced family: no name")
        << Scenario([](R20Plant &p) {
               qualifyingOrder(p);
               ownQuarter(p, 80, 2401);
           })
        << reportDay(grouped) << QStringList{"<null>|1234-040324|04/03/2024|05/03/2024|CSI-50|CHN|1|50|1234"};
    // UE is the reception's destination, habilitation 1; there is no carcass to ask.
    QTest::newRow("received, quartered: the reception's") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, true);
    }) << reportDay(grouped) << QStringList{"TRASEIRO CAPOTE|4321-030324|03/03/2024|05/03/2024|CSI-51|UE|1|50|4321"};
    // The maturation comes from the tracked record here, without a chamber opening.
    QTest::newRow("received, matured at the origin") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, true, {{"MATURACAO_SANITARIA", 1}});
    }) << reportDay(grouped) << QStringList{"TRASEIRO CAPOTE MATURADO|4321-030324|03/03/2024|05/03/2024|CSI-51|UE|1|50|4321"};
    // The tracked record is the link to the reception's habilitation. Once it is gone the row is
    // left out altogether, although the same quarter still appears per piece type.
    QTest::newRow("received, without tracked record: no habilitation, left out") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, true, {{"MATURACAO_SANITARIA", 1}});
        p.untrack(90);
    }) << reportDay(grouped) << QStringList{};
    QTest::newRow("received, not quartered: no habilitation, left out") << Scenario([](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, false);
    }) << reportDay(grouped) << QStringList{};
    // Carcass 71 is classified and its quarter comes from side 2, which gives LG; carcass 70 is
    // not and keeps CHN. The two rows are equal in all other cells, so the habilitation alone
    // keeps them apart.
    QTest::newRow("order without outputs: the provenance rule")
        << both(withoutOutputs, [](R20Plant &p) {
               p.insert("ZELTA_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 71}, {"ID_LOTE_ABATE", 60},
                                                      {"SEQUENCIA_ABATE", 71}, {"PROCEDENCIA_FINAL", 1},
                                                      {"PROCEDENCIA_FINAL_B", 5}});
               p.quarter(81, 1001, 71, 2);
               p.weighing(2, 41, 81);
           })
        << reportDay(grouped)
        << QStringList{"TRASEIRO CAPOTE|1234-040324|04/03/2024|05/03/2024|CSI-41|CHN|1|50|1234",
                       "TRASEIRO CAPOTE|1234-040324|04/03/2024|05/03/2024|CSI-41|LG|1|50|1234"};
    QTest::newRow("order without outputs, matured in the chamber")
        << both(withoutOutputs, [](R20Plant &p) { p.chamberOpening(70, 1); }) << reportDay(grouped)
        << QStringList{"TRASEIRO CAPOTE MATURADO|1234-040324|04/03/2024|05/03/2024|CSI-41|CHN|1|50|1234"};
    // Quarter 90 is weighed into the same entry record 41, yet TOTAL stays 1 and no UE row
    // appears.
    QTest::newRow("order without outputs, received quarters left out")
        << both(withoutOutputs, [](R20Plant &p) {
               p.receivedQuarter(90, 1002, 1, true);
               p.weighing(90, 41, 90);
           })
        << reportDay(grouped) << QStringList{"TRASEIRO CAPOTE|1234-040324|04/03/2024|05/03/2024|CSI-41|CHN|1|50|1234"};
}

// Looks at the rows by habilitation alone; that the other data set stays empty when grouping is on
// is checked in byPieceType and orderQualifies.
void tst_R20Entradas::byHabilitation()
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(QStringList, expected);
    r20::TR20Run run;
    R20_STEP(openEntries(run, scenario, filters));
    QCOMPARE(rowsOf(*run.cds_RelEntrTotalPorHabilit, kPorHabilitacao), expected);
}

// The expected rows are just order numbers. Most cases leave order 40 as it is and change one
// filter, to show which filters reach these orders.
void tst_R20Entradas::ordersWithoutOutputs_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("weighed, no box, opened that day") << Scenario(withoutOutputs) << reportDay() << QStringList{"40"};
    // A single box on the order's item is enough to take it off the list.
    QTest::newRow("an order with a box") << both(withoutOutputs, [](R20Plant &p) { p.box(2, 400); }) << reportDay()
                                         << QStringList{};
    QTest::newRow("opened another day") << Scenario(withoutOutputs)
                                        << reportDay([](r20::R20Filtros &f) { f.dataInicio = f.dataFim = kAbate; })
                                        << QStringList{};
    // Switching the production range off does not drop the order: its day still lies within the
    // dates of the filter.
    QTest::newRow("production range off: still that day's")
        << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.filtrarDataProducao = false; })
        << QStringList{"40"};
    // Order 10 is typed and does not exist here, yet order 40 is listed: the typed orders do not
    // limit these.
    QTest::newRow("orders typed: still added") << Scenario(withoutOutputs)
                                               << reportDay([](r20::R20Filtros &f) { f.ordensProducao = QStringLiteral("10"); }) << QStringList{"40"};
    QTest::newRow("its line") << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.linhaProducao = 1; })
                              << QStringList{"40"};
    QTest::newRow("another line") << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.linhaProducao = 2; })
                                  << QStringList{};
    // The filter is matched with the weighed quarter, 1001. In the next case 2001, the product of
    // the order's own item, finds nothing.
    QTest::newRow("the weighed product") << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.produto = 1001; })
                                         << QStringList{"40"};
    QTest::newRow("another product") << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.produto = 2001; })
                                     << QStringList{};
    // The range is reportDay's, kAbate alone, and carcass 70 was slaughtered that day.
    QTest::newRow("slaughter range: the carcass in it")
        << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.filtrarDataAbate = true; }) << QStringList{"40"};
    QTest::newRow("slaughter range: the carcass out of it") << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) {
        f.filtrarDataAbate = true;
        f.dataAbateInicio = f.dataAbateFim = kDia;
    }) << QStringList{};
    // With the slaughter range on, the date is looked up on a carcass; a received quarter has
    // none, so its order drops out.
    QTest::newRow("slaughter range: a received quarter has no carcass") << Scenario([](R20Plant &p) {
        p.order(40);
        p.entryRecord(41, 40, 2);
        p.receivedQuarter(90, 1002, 1, true);
        p.weighing(90, 41, 90);
    }) << reportDay([](r20::R20Filtros &f) { f.filtrarDataAbate = true; }) << QStringList{};
    // Two weighings into the same entry record must not list the order twice.
    QTest::newRow("two weighings, one order") << both(withoutOutputs, [](R20Plant &p) {
        p.quarter(81, 1001, 70, 2);
        p.weighing(2, 41, 81);
    }) << reportDay() << QStringList{"40"};
}

// Checks the orders at two points: in their own query right after staging, and again in the main
// data set, where they have to arrive as rows without volume.
void tst_R20Entradas::ordersWithoutOutputs()
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(QStringList, expected);
    m_erp->write(scenario);
    r20::TR20Run run;
    R20_STEP(run.estagia(filters));
    QCOMPARE(rowsOf(*run.Q_EntradasSemSaidas, {"OP"}), expected);
    // Staged under key 4, they reach the report with zeros.
    R20_STEP(run.abreRelatorio());
    QStringList zeros;
    for (const QString &op : expected) zeros << op + QStringLiteral("|0");
    // The pattern keeps the rows whose volume is exactly 0: "40|0" matches, while "10|10" does not
    // because its last 0 does not follow a bar. For a case that expects no orders, no zero row may
    // appear at all.
    QCOMPARE(rowsOf(*run.cds_Relatorio, {"OP", "VOLUME"}).filter(QRegularExpression(QStringLiteral("\\|0$"))), zeros);
}

// The flag tells whether the name "TRASEIRO CAPOTE" occurs in the entries shown, and that name
// depends on the grouping as much as on the product.
void tst_R20Entradas::nomenclature_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<bool>("capote");
    // Product 1002 is a capote by its own name, but once quartered and not grouped it is shown as
    // "TRASEIRO SERROTE", so the same rows give false here and true when grouped.
    const Scenario ownHindquarter = [](R20Plant &p) {
        qualifyingOrder(p);
        ownQuarter(p, 80, 1002);
    };
    // Not quartered, so the entry is described as "1002 - TRASEIRO CAPOTE" and the flag is set
    // even without grouping.
    const Scenario receivedCapote = [](R20Plant &p) {
        qualifyingOrder(p);
        receivedQuarter(p, false);
    };
    QTest::newRow("not grouped: a quartered hindquarter is named by its piece")
        << ownHindquarter << reportDay() << false;
    QTest::newRow("not grouped: a capote product without quartering") << receivedCapote << reportDay() << true;
    QTest::newRow("grouped: every hindquarter is a capote") << ownHindquarter << reportDay(grouped) << true;
    // Family 3 with product 1004 is a forequarter, which grouping does not rename to a capote.
    QTest::newRow("grouped: forequarters only") << Scenario([](R20Plant &p) {
        qualifyingOrder(p, 1, 3);
        ownQuarter(p, 80, 1004);
    }) << reportDay(grouped) << false;
    QTest::newRow("grouped: an order without outputs") << Scenario(withoutOutputs) << reportDay(grouped) << true;
    // Quarter 81 of product 1002 is what sets the flag; the quarter 80 already there is product
    // 1001, whose name has no capote in it.
    QTest::newRow("not grouped: an order without outputs named by product")
        << Scenario([](R20Plant &p) {
               withoutOutputs(p);
               p.quarter(81, 1002, 70, 2);
               p.weighing(2, 41, 81);
           })
        << reportDay() << true;
    // The capote belongs to order 10, but order 5 alone is typed and staged.
    QTest::newRow("an order not staged under key 1") << Scenario([receivedCapote](R20Plant &p) {
        receivedCapote(p);
        p.order(5);
        p.item(50, 5, 2001, kVendaUe);
        p.box(5, 50);
    }) << reportDay([](r20::R20Filtros &f) { f.ordensProducao = QStringLiteral("5"); }) << false;
    QTest::newRow("an order without a box on the first row's date") << Scenario([](R20Plant &p) {
        p.order(5);  // the first row: order 5 on the report day, without entries
        p.item(50, 5, 2001, kVendaUe);
        p.box(5, 50);
        p.order(10);
        p.item(100, 10, 2001, kVendaUe);
        p.box(1, 100, {{"DATA_PRODUCAO", day(kDia.addDays(1))}});
        receivedQuarter(p, false);
    }) << reportDay([](r20::R20Filtros &f) {
        // With the range off and both orders typed, both are staged. The flag stays false because
        // order 10 has no box on 05/03/2024, the date of the first row.
        f.filtrarDataProducao = false;
        f.ordensProducao = QStringLiteral("5\n10");
    }) << false;
}

void tst_R20Entradas::nomenclature()
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(bool, capote);
    m_erp->write(scenario);
    r20::TR20Run run;
    bool found = false;
    // All three calls go in one step, so an error in the first skips the others and fails the
    // case. `found` is declared outside because the macro runs the step in a block of its own.
    R20_STEP(run.estagia(filters); run.abreRelatorio(); found = run.abreNomenclatura());
    QCOMPARE(found, capote);
}

// Dates as a plant's ERP holds them, with a time of day: a range of days covers its last day to its
// end, and the entries of an order are those of its row's own production date and time.
void tst_R20Entradas::timesOfDay_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<QStringList>("relatorio");  // OP, DATA_PRODUCAO, VOLUME
    QTest::addColumn<QStringList>("entradas");   // TOTAL, DATA_PRODUCAO of the first order
    // Repeats the rows of qualifyingOrder instead of calling it, since the box needs a production
    // date of its own.
    const auto boxAt = [](const Values &box, const Values &entryRecord = {}) -> Scenario {
        return [=](R20Plant &p) {
            p.order(10);
            p.item(100, 10, 2001, kVendaUe);
            p.box(1, 100, box);
            p.entryRecord(50, 10, 1, entryRecord);
            ownQuarter(p);
        };
    };
    // Gives text such as "2024-03-05 10:00:00".
    const auto at = [](const QDate &day, const char *time) { return day.toString(Qt::ISODate) + QLatin1Char(' ') + QLatin1String(time); };
    const QString dez = at(kDia, "10:00:00");
    // 01/03 to 05/03/2024, with both ends at midnight; the lot at 10:00 on the last day has to be
    // found all the same.
    const auto week = [](r20::R20Filtros &f) {
        f.dataInicio = kDia.addDays(-4);
        f.dataFim = kDia;
    };
    const auto slaughterDay = [](r20::R20Filtros &f) {
        f.filtrarDataAbate = true;
        f.dataAbateInicio = f.dataAbateFim = kAbate;
    };
    // The entry shows the row's full date and time. Cutting it to the day before the query would
    // lose the match with the box at 10:00.
    QTest::newRow("lots at 10:00, that day") << boxAt({{"DATA_PRODUCAO", dez}}) << reportDay()
                                             << QStringList{"10|05/03/2024 10:00:00|1"}
                                             << QStringList{"1|05/03/2024 10:00:00"};
    QTest::newRow("lots at 10:00, the week up to that day") << boxAt({{"DATA_PRODUCAO", dez}}) << reportDay(week)
                                                            << QStringList{"10|05/03/2024 10:00:00|1"}
                                                            << QStringList{"1|05/03/2024 10:00:00"};
    // This case and the next mark the border: 23:59:59 on the report day is in, one second later
    // is out.
    QTest::newRow("lots in the last second of the day") << boxAt({{"DATA_PRODUCAO", at(kDia, "23:59:59")}}) << reportDay()
                                                        << QStringList{"10|05/03/2024 23:59:59|1"}
                                                        << QStringList{"1|05/03/2024 23:59:59"};
    QTest::newRow("lots at midnight of the next day: another day") << boxAt({{"DATA_PRODUCAO", at(kDia.addDays(1), "00:00:00")}})
                                                                   << reportDay() << QStringList{} << QStringList{};
    // The slaughter range is the single day kAbate, and it has to cover 10:00 just like the
    // production range.
    QTest::newRow("slaughtered at 10:00 of the slaughter day")
        << boxAt({{"DATA_PRODUCAO", dez}, {"DATA_ABATE", at(kAbate, "10:00:00")}}) << reportDay(slaughterDay)
        << QStringList{"10|05/03/2024 10:00:00|1"} << QStringList{"1|05/03/2024 10:00:00"};
    QTest::newRow("order without outputs opened at 10:00") << Scenario([&](R20Plant &p) {
        p.order(40);
        p.item(400, 40, 2001);
        p.entryRecord(41, 40, 1, {{"DATA", at(kDia, "10:00:00")}});
        p.slaughterLot(60, 3);
        p.carcass(70, 60);
        p.quarter(80, 1001, 70);
        p.weighing(1, 41, 80);
    }) << reportDay() << QStringList{"40|05/03/2024|0"} << QStringList{"1|05/03/2024"};
}

void tst_R20Entradas::timesOfDay()
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(QStringList, relatorio);
    QFETCH(QStringList, entradas);
    m_erp->write(scenario);
    // Each grouping gets a new run through all the steps of prepara, which leaves the entries of
    // the first order open for the comparison.
    for (const bool agrupar : {false, true}) {
        filters.totalizarPorHabilitacao = agrupar;
        r20::TR20Run run;
        R20_STEP(run.prepara(filters));
        QCOMPARE(rowsOf(*run.cds_Relatorio, {"OP", "DATA_PRODUCAO", "VOLUME"}), relatorio);
        QCOMPARE(rowsOf(agrupar ? *run.cds_RelEntrTotalPorHabilit : *run.cds_RelEntradas, {"TOTAL", "DATA_PRODUCAO"}),
                 entradas);
    }
}

// "<Todas>" is every line of the companies the account may see: an order of company 3 (line 7), which
// the test account may not see, is neither collected nor reported, typed or not, and neither are its
// entries, its being without outputs or its hindquarters in the nomenclature.
void tst_R20Entradas::onlyPermittedCompanies_data()
{
    // The four cases cross a visible and a hidden company with collected and typed orders, since
    // the two ways of finding orders could each let a hidden one through.
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("ordens");
    QTest::addColumn<bool>("visible");
    QTest::newRow("line 1, orders collected") << 1 << "" << true;
    QTest::newRow("line 1, orders typed") << 1 << "10\n20\n40" << true;
    QTest::newRow("company 3, orders collected") << 7 << "" << false;
    QTest::newRow("company 3, orders typed") << 7 << "10\n20\n40" << false;
}

void tst_R20Entradas::onlyPermittedCompanies()
{
    QFETCH(int, linha);
    QFETCH(QString, ordens);
    QFETCH(bool, visible);
    m_erp->write([&](R20Plant &p) {
        qualifyingOrder(p, linha);  // order 10, its box and a hindquarter weighed in
        ownQuarter(p);
        p.order(20, 2);  // an order the account may see, with a box
        p.item(200, 20, 2001, kVendaUe);
        p.box(2, 200);
        p.order(40, linha);  // an order without outputs
        p.item(400, 40, 2001);
        p.entryRecord(41, 40);
        p.quarter(81, 1001, 70);
        p.weighing(81, 41, 81);
    });
    r20::TR20Run run;
    const r20::R20Filtros filters = reportDay([&](r20::R20Filtros &f) {
        grouped(f);
        f.ordensProducao = ordens;
    });
    R20_STEP(run.prepara(filters));
    QStringList ops = rowsOf(*run.cds_Relatorio, {"OP"});
    // An order can have more than one row in the report; only which orders are there matters.
    ops.removeDuplicates();
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(ops, visible ? (QStringList{"10", "20", "40"}) : QStringList{"20"});
    QCOMPARE(run.ocorrenciaCapote, visible);  // every hindquarter entry is "TRASEIRO CAPOTE" when grouped
    // Asks for the entries of both orders by number, without going through the main data set, so
    // the company rule is checked in the entries themselves and not just through missing rows.
    for (const double op : {10.0, 40.0}) {
        R20_STEP(run.abreEntradas(op, platform::db::wallClock(kDia)));
        QCOMPARE(run.cds_RelEntrTotalPorHabilit->isEmpty(), !visible);
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included after it
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_R20Entradas)
#include "tst_r20_entradas.moc"
