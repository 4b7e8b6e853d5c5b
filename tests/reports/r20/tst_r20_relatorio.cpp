// The R20 report's main data set (Q_Relatorio through cds_Relatorio) on real rows: which outputs a
// report holds, its figures, the US lot code, the inspection and traceability texts and the order of
// its rows. Each case is a scenario, the form's filters and the rows expected.
#include "R20Scenario.h"
#include "platform/db/Query.h"
#include "support/ScopedTimeZone.h"
#include "session/U_Global_Library.h"

#include <QFile>
#include <QTest>
#include <algorithm>

namespace {

// The lists below fix both which columns a case reads and the order they are joined in with "|".
// The expected strings are written in that same order, so moving a name here means rewriting each
// row of the matching _data function.
const QStringList kWhich = {"OP", "DATA_PRODUCAO", "CODIGO_PRODUTO", "HABILITACAO", "VOLUME"};
// MEDIA_VOLUME is PESO divided by VOLUME and stays a plain number, while MEDIA_PECAS is PESO
// divided by QUANTIDADE and arrives as text with a decimal comma.
const QStringList kFigures = {"CODIGO_PRODUTO", "VOLUME", "PESO", "MEDIA_VOLUME", "QUANTIDADE", "MEDIA_PECAS"};
const QStringList kUsLot = {"CODIGO_PRODUTO", "ID_LOTE_SEPARACAO", "VOLUME"};
const QStringList kTexts = {"SIF", "CODIGO_RASTREABILIDADE", "CONSERVACAO", "TIPO_PROCESSO", "PROCESSO"};

// Gives the date as text with a literal midnight. No QDateTime is built, so the clock's time zone
// has no say in the result.
QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
}

// Order 10 of line 1 (traseiro) with item 100: product 2001 for the UE sales order.
void traseiro(R20Plant &p)
{
    p.order(10);
    p.item(100, 10, 2001, kVendaUe);
}

// Order 40 of line 1 with an item of product 2001 and a quarter weighed in on the report day, no box.
void withoutOutputs(R20Plant &p)
{
    // The ids form a chain: carcass 70 comes from slaughter lot 60, quarter 80 from carcass 70,
    // and the weighing ties quarter 80 to entry record 41 of order 40. With no box for item 400,
    // the report is expected to show the order as one row of zeros.
    p.order(40);
    p.item(400, 40, 2001);
    p.slaughterLot(60, 3);
    p.carcass(70, 60);
    p.quarter(80, 1001, 70);
    p.entryRecord(41, 40);
    p.weighing(1, 41, 80);
}

// One box of the item with these pieces and weight.
Scenario box(int codigoProduto, const QVariant &quantidade, double peso)
{
    // The arguments are captured by value because the scenario runs after box() has returned.
    // Order 10, item 100 and box 1 are fixed ids: the figures cases apply this scenario and then
    // hang further boxes and items on them, starting at box 2 and item 101.
    return [=](R20Plant &p) {
        p.order(10);
        p.item(100, 10, codigoProduto, kVendaUe);
        p.box(1, 100, {{"QUANTIDADE", quantidade}, {"PESO", peso}});
    };
}

// A box of product 1234 for the US market in each of these separation lots (0: pre-labelled outside any).
Scenario usBoxes(QList<QPair<int, int>> lotsAndSequences, const QDate &data = kDia)
{
    // Captured by value, since the list must outlive this call. Each pair makes one box, in list
    // order, so a repeated lot id puts several boxes in one lot: {500, 7}, {501, 8}, {501, 8}
    // gives box 1 in lot 500 and boxes 2 and 3 in lot 501.
    return [=](R20Plant &p) {
        p.order(10);
        p.item(100, 10, kProdutoEua, kVendaEua);
        // Counts boxes, not separation lots: it supplies the box ids 1, 2, 3 and so on.
        int lote = 0;
        QList<int> written;
        for (const auto &[id, sequencia] : lotsAndSequences) {
            // A lot is written at its first mention only, so the sequence number of a later pair
            // with the same id has no effect. Id 0 writes no lot at all.
            if (id && !written.contains(id)) {
                p.separationLot(id, kProdutoEua, data, sequencia);
                written << id;
            }
            p.box(++lote, 100);
            // Id 0 becomes a null lot reference, not a reference to a lot numbered 0.
            p.labelBox(lote, id ? QVariant(id) : QVariant());
        }
    };
}

}  // namespace

// Most cases are table driven: a _data slot fills scenario, filters and expected rows, and its
// test slot hands a column list to check(), which gets the rows through relatorio() and compares
// them. All cases share the one m_erp and reuse ids such as order 10 while expecting only their
// own rows, so write() must leave nothing of an earlier plant behind.
class tst_R20Relatorio : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first case and cleanupTestCase once after the last, so
    // the scenario ERP is set up a single time for the whole run.
    void initTestCase() { m_erp = std::make_unique<R20ScenarioErp>(); }
    void cleanupTestCase() { m_erp.reset(); }

    void columnsOfTheDataSet();
    // Qt Test pairs slots by name: the one ending in _data runs first, then its partner runs once
    // for each row added. Renaming one without the other leaves the test without its data.
    void whichOutputs_data();
    void whichOutputs() { check(kWhich); }
    void figures_data();
    void figures() { check(kFigures); }
    void usLotCode_data();
    void usLotCode() { check(kUsLot); }
    void inspectionAndTraceabilityTexts_data();
    void inspectionAndTraceabilityTexts() { check(kTexts); }
    void rowOrder_data();
    void rowOrder() { check({"OP", "HABILITACAO", "DESTINO", "CODIGO_PRODUTO"}); }
    void equalGroupsStayApart();
    void sameRowsAsTheOneStepStatement_data();
    void sameRowsAsTheOneStepStatement();
    void dayWhoseMidnightTheClockSkipped();

private:
    static void addColumns();
    void check(const QStringList &columns);
    QStringList relatorio(const Scenario &scenario, const r20::R20Filtros &filters, const QStringList &columns);

    std::unique_ptr<R20ScenarioErp> m_erp;
};

// The names and types must match the QFETCH lines in check(), which looks the columns up by name
// at run time. A mismatch shows only when the test runs, not when it is compiled.
void tst_R20Relatorio::addColumns()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<r20::R20Filtros>("filters");
    QTest::addColumn<QStringList>("expected");
}

// The order matters: the plant is written before the run exists, the filters are staged before the
// data set is opened, and the rows become text before the run goes out of scope.
QStringList tst_R20Relatorio::relatorio(const Scenario &scenario, const r20::R20Filtros &filters, const QStringList &columns)
{
    m_erp->write(scenario);
    r20::TR20Run run;
    run.estagia(filters);
    run.abreRelatorio();
    return rowsOf(*run.cds_Relatorio, columns);
}

// Rows are compared in the order the report returns them, without sorting. Each expected list
// therefore checks the row order as well as the content.
void tst_R20Relatorio::check(const QStringList &columns)
{
    QFETCH(Scenario, scenario);
    QFETCH(r20::R20Filtros, filters);
    QFETCH(QStringList, expected);
    QStringList rows;
    R20_STEP(rows = relatorio(scenario, filters, columns));
    QCOMPARE(rows, expected);
}

void tst_R20Relatorio::columnsOfTheDataSet()
{
    m_erp->write(box(2001, 10, 20));
    r20::TR20Run run;
    run.estagia(reportDay());
    run.abreRelatorio();
    QStringList names;
    for (const auto &column : run.cds_Relatorio->columns()) names << column.name;
    // Compares names and positions, so a column that is added, dropped or moved fails here.
    QCOMPARE(names, (QStringList{"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE", "VOLUME", "PESO",
                                 "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                                 "CONSERVACAO", "HABILITACAO", "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO",
                                 "QUANTIDADE", "OP", "DESTINO", "ID_LOTE_SEPARACAO"}));
    // The first three of these columns have no literal expectation in the other cases; elsewhere
    // they are only compared with the reference statement.
    QCOMPARE(rowsOf(*run.cds_Relatorio, {"REFERENCIA_RASTREABILIDADE", "DESCRICAO_PRODUTO", "NOME_USUARIO", "DESTINO"}),
             QStringList{"1|PICANHA BOVINA RESFRIADA|R20DEMO|ITÁLIA"});
}

void tst_R20Relatorio::whichOutputs_data()
{
    addColumns();
    // Box 1 keeps the default production day, 05/03/2024, and box 2 moves to 06/03/2024. With the
    // range on only the first may count; with it off each day gives a row of its own.
    const Scenario twoDays = [](R20Plant &p) {
        traseiro(p);
        p.box(1, 100);
        p.box(2, 100, {{"DATA_PRODUCAO", day(kDia.addDays(1))}});
    };
    QTest::newRow("production range on") << twoDays << reportDay() << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    QTest::newRow("production range off")
        << twoDays << reportDay([](r20::R20Filtros &f) { f.filtrarDataProducao = false; })
        << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1", "10|06/03/2024|2001|UNIÃO EUROPÉIA|1"};

    const Scenario twoSlaughterDays = [](R20Plant &p) {
        traseiro(p);
        p.box(1, 100);
        p.box(2, 100, {{"DATA_ABATE", day(kAbate.addDays(-1))}});
    };
    QTest::newRow("slaughter range on") << twoSlaughterDays << reportDay([](r20::R20Filtros &f) { f.filtrarDataAbate = true; })
                                        << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    // Both boxes fall in one row with volume 2 although their slaughter dates differ: the
    // slaughter date filters boxes but does not split rows.
    QTest::newRow("slaughter range off") << twoSlaughterDays << reportDay()
                                         << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|2"};

    const Scenario twoLines = [](R20Plant &p) {
        traseiro(p);
        p.box(1, 100);
        p.order(20, 5);
        p.item(200, 20, 2001, kVendaUe, {{"CODIGO_EMPRESA", 2}});
        p.box(2, 200);
    };
    QTest::newRow("line 0 is every line") << twoLines << reportDay()
                                          << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1",
                                                         "20|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    QTest::newRow("one line") << twoLines << reportDay([](r20::R20Filtros &f) { f.linhaProducao = 5; })
                              << QStringList{"20|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    QTest::newRow("typed order of another line") << twoLines << reportDay([](r20::R20Filtros &f) {
        f.linhaProducao = 2;
        f.ordensProducao = QStringLiteral("10");
    }) << QStringList{};
    QTest::newRow("typed order, every line") << twoLines << reportDay([](r20::R20Filtros &f) { f.ordensProducao = QStringLiteral("10"); })
                                             << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    // Guards against the typed list multiplying rows: if the repeated 10 matched twice, the two
    // boxes would be counted as 4.
    QTest::newRow("order typed twice counts once")
        << Scenario([](R20Plant &p) {
               traseiro(p);
               p.box(1, 100);
               p.box(2, 100);
           })
        << reportDay([](r20::R20Filtros &f) { f.ordensProducao = QStringLiteral("10\n10"); }) << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|2"};

    const Scenario twoProducts = [](R20Plant &p) {
        traseiro(p);
        p.box(1, 100);
        p.item(101, 10, 2004, kVendaUe);
        p.box(2, 101);
    };
    QTest::newRow("product 0 is every product") << twoProducts << reportDay()
                                                << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1",
                                                               "10|05/03/2024|2004|UNIÃO EUROPÉIA|1"};
    QTest::newRow("one product") << twoProducts << reportDay([](r20::R20Filtros &f) { f.produto = 2004; })
                                 << QStringList{"10|05/03/2024|2004|UNIÃO EUROPÉIA|1"};

    const Scenario threeFamilies = [](R20Plant &p) {
        traseiro(p);
        p.box(1, 100);
        p.item(101, 10, 2101, kVendaUe);  // ponta de agulha
        p.box(2, 101);
        p.item(102, 10, 2401, kVendaUe);  // trimmings: no traceability reference
        p.box(3, 102);
    };
    // Ticking all three piece types is not the same as ticking none. Product 2401 belongs to none
    // of the three, so it drops out here and stays in the next case, where no type is chosen.
    QTest::newRow("all piece types leave out families without reference")
        << threeFamilies << reportDay([](r20::R20Filtros &f) { f.traseiro = f.pontaAgulha = f.dianteiro = true; })
        << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1", "10|05/03/2024|2101|UNIÃO EUROPÉIA|1"};
    QTest::newRow("no piece type keeps them") << threeFamilies << reportDay()
                                              << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1",
                                                             "10|05/03/2024|2101|UNIÃO EUROPÉIA|1",
                                                             "10|05/03/2024|2401|UNIÃO EUROPÉIA|1"};
    QTest::newRow("one piece type") << threeFamilies << reportDay([](r20::R20Filtros &f) { f.pontaAgulha = true; })
                                    << QStringList{"10|05/03/2024|2101|UNIÃO EUROPÉIA|1"};

    const Scenario markets = [](R20Plant &p) {
        traseiro(p);
        p.box(1, 100);
        p.item(101, 10, 2002);                    // no sales order
        p.box(2, 101);
        p.item(102, 10, 2003, kVendaSemDestino);  // sales order without habilitation
        p.box(3, 102);
        p.item(103, 10, 2004, kVendaMi);          // the home market's habilitation
        p.box(4, 103);
    };
    // The filter does not go by the text shown. An item without a sales order and one whose sales
    // order has no habilitation both print MI, while the third prints MERCADO INTERNO and still
    // matches the typed MI.
    QTest::newRow("destination MI") << markets << reportDay([](r20::R20Filtros &f) { f.destinos = QStringLiteral("MI"); })
                                    << QStringList{"10|05/03/2024|2002|MI|1", "10|05/03/2024|2003|MI|1",
                                                   "10|05/03/2024|2004|MERCADO INTERNO|1"};
    QTest::newRow("destination UE") << markets << reportDay([](r20::R20Filtros &f) { f.destinos = QStringLiteral("UE"); })
                                    << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    // The comparison is case sensitive, and a code that matches nothing gives an empty report, not
    // an error.
    QTest::newRow("destination typed in lower case") << markets << reportDay([](r20::R20Filtros &f) { f.destinos = QStringLiteral("mi"); })
                                                     << QStringList{};

    // All three boxes belong to the same item and day, so a return or a received box that slipped
    // through would raise the volume from 1 to 2 or 3 without adding a row.
    QTest::newRow("returns and received boxes left out")
        << Scenario([](R20Plant &p) {
               traseiro(p);
               p.box(1, 100);
               p.box(2, 100, {{"ESPECIE_MOVIMENTO", "DEV"}, {"ID_ITEM_LOTE_DEVOLUCAO", 7}});
               p.box(3, 100, {{"ESPECIE_MOVIMENTO", "REC"}, {"ID_ITEM_RECEPCAO_PRODUTO", 8}});
           })
        << reportDay() << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1"};
    QTest::newRow("slaughter line's order left out")
        << Scenario([](R20Plant &p) {
               traseiro(p);
               p.box(1, 100);
               p.order(30, 3, QVariant());
               p.item(300, 30, 1001);
               p.box(2, 300);
           })
        << reportDay() << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1"};

    // The zero row still carries a day, 05/03/2024, and shows MI because item 400 has no sales
    // order.
    QTest::newRow("order without outputs, with zeros") << Scenario(withoutOutputs) << reportDay()
                                                       << QStringList{"40|05/03/2024|2001|MI|0"};
    QTest::newRow("order without outputs, production range off")
        << Scenario(withoutOutputs) << reportDay([](r20::R20Filtros &f) { f.filtrarDataProducao = false; })
        << QStringList{"40|05/03/2024|2001|MI|0"};
    // The typed list holds only order 10, yet the zero row of order 40 is expected too: typed
    // orders narrow the rows made from boxes, not the rows of orders without outputs.
    QTest::newRow("order without outputs, other orders typed")
        << Scenario([](R20Plant &p) {
               traseiro(p);
               p.box(1, 100);
               withoutOutputs(p);
           })
        << reportDay([](r20::R20Filtros &f) { f.ordensProducao = QStringLiteral("10"); })
        << QStringList{"10|05/03/2024|2001|UNIÃO EUROPÉIA|1", "40|05/03/2024|2001|MI|0"};
    // The range moves to 06/03/2024 while the order's entry stays on 05/03/2024, so the zero row
    // must go. The extra ORDEM_PRODUCAO row for order 40 must not bring it back.
    QTest::newRow("order without outputs opened another day")
        << Scenario([](R20Plant &p) {
               withoutOutputs(p);
               p.insert("ZELTA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 42}, {"ID_TABELA_PCP", 40}});
           })
        << reportDay([](r20::R20Filtros &f) { f.dataInicio = f.dataFim = kDia.addDays(1); }) << QStringList{};
    // Items 400 and 401 share order, product and missing sales order, so they give one zero row
    // and not two.
    QTest::newRow("order without outputs: one row per distinct item")
        << Scenario([](R20Plant &p) {
               withoutOutputs(p);
               p.item(401, 40, 2001);
           })
        << reportDay() << QStringList{"40|05/03/2024|2001|MI|0"};
}

void tst_R20Relatorio::figures_data()
{
    addColumns();
    // 123.45 over 10 pieces is 12.345, and the expected 12,35 pins the rounding of the half
    // upwards; rounding half to even would give 12,34.
    QTest::newRow("12.345 a piece") << box(2001, 10, 123.45) << reportDay()
                                    << QStringList{"2001|1|123.45|123.45|10|12,35"};
    // box(...)(p) builds the scenario and applies it at once to this plant, so box 2 can join item
    // 100. The row adds up to weight 50 and 10 pieces: 50 / 2 boxes is 25, and 50 / 10 pieces is
    // 5,00.
    QTest::newRow("5 a piece") << Scenario([](R20Plant &p) {
        box(2001, 4, 20)(p);
        p.box(2, 100, {{"QUANTIDADE", 6}, {"PESO", 30}});
    }) << reportDay() << QStringList{"2001|2|50|25|10|5,00"};
    // The lots are added up per item before the groups: items that fall in one group add up too, and
    // the same item on another day or in another separation lot stays a row of its own.
    QTest::newRow("two items of one product and sales order") << Scenario([](R20Plant &p) {
        // Item 100 brings one box and item 101 two: 20 + 30 + 10 is 60 and 4 + 6 + 2 is 12, which
        // gives 20 a box and 5,00 a piece.
        box(2001, 4, 20)(p);
        p.item(101, 10, 2001, kVendaUe);
        p.box(2, 101, {{"QUANTIDADE", 6}, {"PESO", 30}});
        p.box(3, 101, {{"QUANTIDADE", 2}, {"PESO", 10}});
    }) << reportDay() << QStringList{"2001|3|60|20|12|5,00"};
    // The range is off because box 2 lies on 04/03/2024, outside the report day. Its row comes
    // first, so within the same order and product the earlier day leads.
    QTest::newRow("one item on two days") << Scenario([](R20Plant &p) {
        box(2001, 4, 20)(p);
        p.box(2, 100, {{"QUANTIDADE", 6}, {"PESO", 30}, {"DATA_PRODUCAO", day(kDia.addDays(-1))}});
    }) << reportDay([](r20::R20Filtros &f) { f.filtrarDataProducao = false; })
       << QStringList{"2001|1|30|30|6|5,00", "2001|1|20|20|4|5,00"};
    // A sum of 0 pieces must not divide: 53 / 0 is reported as 0,00, while the mean per box is
    // still 53 / 2 = 26.5.
    QTest::newRow("quantities summing to 0") << Scenario([](R20Plant &p) {
        box(2401, 0, 27)(p);
        p.box(2, 100, {{"QUANTIDADE", 0}, {"PESO", 26}});
    }) << reportDay() << QStringList{"2401|2|53|26.5|0|0,00"};
    // Null is kept apart from 0: with no quantity at all, both the sum and the mean per piece stay
    // null.
    QTest::newRow("null quantities") << box(2302, QVariant(), 20) << reportDay()
                                     << QStringList{"2302|1|20|20|<null>|<null>"};
    // The mean per piece has room for two digits before the comma. 105 / 1 does not fit and prints
    // as hash signs, while the numeric columns keep their value.
    QTest::newRow("100 or more a piece") << box(1004, 1, 105) << reportDay()
                                         << QStringList{"1004|1|105|105|1|######"};
    // The limit applies after rounding: 99.999 becomes 100,00 at two decimals and no longer fits,
    // though the raw value is below 100.
    QTest::newRow("99.999 rounds to 100") << box(1004, 1, 99.999) << reportDay()
                                          << QStringList{"1004|1|99.999|99.999|1|######"};
    QTest::newRow("order without outputs") << Scenario(withoutOutputs) << reportDay()
                                           << QStringList{"2001|0|0|0|0|0,00"};
}

void tst_R20Relatorio::usLotCode_data()
{
    addColumns();
    const auto quebra = [](r20::R20Filtros &f) { f.quebraLoteEua = true; };
    // The code joins the lot's date as ddMMyy, the product and the lot's sequence in two digits:
    // 050324, 1234 and 07 make 050324123407.
    QTest::newRow("US lot split on") << usBoxes({{500, 7}}) << reportDay(quebra)
                                     << QStringList{"1234|050324123407|1"};
    QTest::newRow("two US lots, split on") << usBoxes({{500, 7}, {501, 8}, {501, 8}}) << reportDay(quebra)
                                           << QStringList{"1234|050324123407|1", "1234|050324123408|2"};
    // Switching the split off hides the code but keeps the lot as a grouping key, so lots 500 and
    // 501 still give volumes 1 and 2 and not one row of 3.
    QTest::newRow("split off: no code, still one row per lot")
        << usBoxes({{500, 7}, {501, 8}, {501, 8}}) << reportDay() << QStringList{"1234|<null>|1", "1234|<null>|2"};
    // The lot is dated 04/03/2024 and its box is produced on 05/03/2024. The code starts with
    // 040324, so it takes the lot's date and not the box's.
    QTest::newRow("lot dated the day before") << usBoxes({{500, 12}}, kAbate) << reportDay(quebra)
                                              << QStringList{"1234|040324123412|1"};
    QTest::newRow("pre-label outside a separation lot") << usBoxes({{0, 0}}) << reportDay(quebra)
                                                        << QStringList{"1234|<null>|1"};
}

void tst_R20Relatorio::inspectionAndTraceabilityTexts_data()
{
    addColumns();
    const QString desossa = QStringLiteral("|D|Rastreabilidade - Síntese de Produção (Desossa)");
    // Puts one item and its box on the given line and company. The inner scenario copies its
    // arguments because it runs long after this call has ended.
    const auto onLine = [](int linha, int empresa, const Values &item) -> Scenario {
        return [=](R20Plant &p) {
            p.order(10, linha);
            p.item(100, 10, 2001, kVendaUe, item + Values{{"CODIGO_EMPRESA", empresa}});
            p.box(1, 100);
        };
    };
    QTest::newRow("line with SIF and place") << onLine(1, 1, {}) << reportDay()
                                             << QStringList{"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS|"
                                                            "1234-040324|RESFRIADO" + desossa};
    // The spacing tells the sources apart: a line's own place reads "CAMPO GRANDE - MS", the
    // company's is put together as "CAMPO GRANDE-MS".
    QTest::newRow("line without either: the company's") << onLine(2, 1, {}) << reportDay()
                                                          << QStringList{"Serviço de Inspeção Federal - SIF 1234 - "
                                                                         "CAMPO GRANDE-MS|1234-040324|RESFRIADO" + desossa};
    // The two parts fall back separately: the place is the line's own, while the missing SIF comes
    // from company 2 as 2345.
    QTest::newRow("line with a place only") << onLine(5, 2, {}) << reportDay()
                                            << QStringList{"Serviço de Inspeção Federal - SIF 2345 - BARRA DO GARÇAS - MT|"
                                                           "2345-040324|RESFRIADO" + desossa};
    QTest::newRow("item without slaughter date: the production date")
        << onLine(1, 1, {{"DATA_ABATE", QVariant()}}) << reportDay()
        << QStringList{"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS|1234-050324|RESFRIADO" + desossa};
    // The stored ten digits are split into SIF 2345 and date 010324 and win over the item's
    // slaughter date. The inspection text does not follow them and keeps SIF 1234.
    QTest::newRow("stored code") << onLine(1, 1, {{"RASTREABILIDADE", "2345010324"}}) << reportDay()
                                 << QStringList{"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS|2345-010324|"
                                                "RESFRIADO" + desossa};
    QTest::newRow("stored date only: the company's SIF")
        << onLine(1, 1, {{"RASTREABILIDADE", "010324"}}) << reportDay()
        << QStringList{"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS|1234-010324|RESFRIADO" + desossa};
    QTest::newRow("frozen product") << box(2002, 10, 20) << reportDay()
                                    << QStringList{"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS|"
                                                   "1234-040324|CONGELADO" + desossa};
    QTest::newRow("order without outputs") << Scenario(withoutOutputs) << reportDay()
                                           << QStringList{"Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE-MS|"
                                                          "1234-040324|-|<null>|Rastreabilidade - Síntese de Produção "
                                                          "(Desossa)"};
}

void tst_R20Relatorio::rowOrder_data()
{
    addColumns();
    // Rows are written out of order on purpose: order 5 comes last and must lead, and product 2001
    // for the UE follows 2002. China's 2001 still comes after 2003, since habilitation ranks
    // before product, and that ranking is not alphabetical: MI is first, MERCADO INTERNO last.
    QTest::newRow("order, habilitation priority, country, product")
        << Scenario([](R20Plant &p) {
               p.order(10);
               p.item(100, 10, 2001, kVendaChina);
               p.item(101, 10, 2002, kVendaUe);
               p.item(102, 10, 2003, kVendaEua);
               p.item(103, 10, 2004);
               p.item(104, 10, 2005, kVendaMi);
               p.item(105, 10, 2001, kVendaUe);
               for (int item = 100; item <= 105; ++item) p.box(item, item);
               p.order(5, 2);
               p.item(50, 5, 2010, kVendaUe);
               p.box(50, 50);
           })
        << reportDay()
        << QStringList{"5|UNIÃO EUROPÉIA|ITÁLIA|2010",  "10|MI|MERCADO INTERNO|2004", "10|UNIÃO EUROPÉIA|ITÁLIA|2001",
                       "10|UNIÃO EUROPÉIA|ITÁLIA|2002", "10|ESTADOS UNIDOS|ESTADOS UNIDOS|2003",
                       "10|CHINA|CHINA|2001",          "10|MERCADO INTERNO|MERCADO INTERNO|2005"};
}

// Two output groups that differ only in a key the report does not show (here the separation lot,
// with the US-lot split off) and carry the same figures stay two rows: adding up the rows gives the
// order's boxes.
void tst_R20Relatorio::equalGroupsStayApart()
{
    QStringList rows;
    R20_STEP(rows = relatorio(usBoxes({{500, 7}, {501, 8}}), reportDay(), kFigures + QStringList{"ID_LOTE_SEPARACAO"}));
    // The two rows are identical even in the null lot code, so any step that drops duplicate rows
    // would leave one and lose a box from the order's total.
    QCOMPARE(rows, (QStringList{"1234|1|20|20|10|2,00|<null>", "1234|1|20|20|10|2,00|<null>"}));
}

// The report adds the lots up per item, day and separation lot before grouping them by the texts of
// their group. The reference statement groups every lot once, as the data are defined; both must give
// the same rows on data the ERP allows and the sample plant never makes: a box weighed again by the
// scales (under a pre-label outside any separation lot, or in the same lot), a separation lot without
// a date.
void tst_R20Relatorio::sameRowsAsTheOneStepStatement_data()
{
    // There is no expected column here: the expected rows come from running the reference
    // statement on the same plant.
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<bool>("quebraLoteEua");
    const Scenario reweighed = [](R20Plant &p) {
        usBoxes({{500, 7}, {500, 7}, {501, 8}, {0, 0}})(p);  // order 10, boxes 1 to 4
        p.item(101, 10, 2001, kVendaUe);                      // and a box of another item
        p.box(5, 101);
        p.labelAgain(1, 11, QVariant());   // box 1: in lot 500, and once more outside any lot
        p.labelAgain(2, 12, 500);          // box 2: twice in lot 500
        p.labelAgain(4, 14, QVariant());   // box 4: twice outside any lot
    };
    // Lots 500 and 501 share product and sequence, and only 501 has a date. Box 4 is labelled
    // first outside any lot and then again in lot 500, so one box reaches the undated lot by a
    // second label.
    const Scenario undated = [](R20Plant &p) {
        p.order(10);
        p.item(100, 10, kProdutoEua, kVendaEua);
        p.separationLot(500, kProdutoEua, QDate(), 7);
        p.separationLot(501, kProdutoEua, kDia, 7);
        for (int box = 1; box <= 4; ++box) p.box(box, 100);
        p.labelBox(1, 500);
        p.labelBox(2, 500);
        p.labelBox(3, 501);
        p.labelBox(4, QVariant());
        p.labelAgain(4, 14, 500);
    };
    for (const bool quebra : {true, false}) {
        const char *suffix = quebra ? ", US lots split" : ", not split";
        QTest::addRow("boxes weighed again%s", suffix) << reweighed << quebra;
        QTest::addRow("separation lot without a date%s", suffix) << undated << quebra;
    }
}

void tst_R20Relatorio::sameRowsAsTheOneStepStatement()
{
    QFETCH(Scenario, scenario);
    QFETCH(bool, quebraLoteEua);
    // Every column of the data set is compared, so a difference in a text or a figure shows as
    // well as a missing row. The reference runs on the binds copied from the report's own
    // statement, which keeps both on the same filters.
    const QStringList all = {"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE", "VOLUME", "PESO",
                             "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                             "CONSERVACAO", "HABILITACAO", "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO",
                             "QUANTIDADE", "OP", "DESTINO", "ID_LOTE_SEPARACAO"};
    m_erp->write(scenario);
    r20::TR20Run run;
    QStringList report, reference;
    R20_STEP({
        run.estagia(reportDay([&](r20::R20Filtros &f) { f.quebraLoteEua = quebraLoteEua; }));
        run.abreRelatorio();
        report = rowsOf(*run.cds_Relatorio, all);

        QFile file(qEnvironmentVariable("R20_TEST_DATA") + QStringLiteral("/reference/Q_Relatorio.sql"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        platform::db::Query oneStep(Global_Library->DBXConnection);
        oneStep.setSql(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
        for (const platform::db::Param &param : run.Q_Relatorio->params()) oneStep.setParam(param.name, param.value, param.type);
        oneStep.open();
        reference = rowsOf(oneStep, all);
    });
    // Two empty results would compare equal and prove nothing, so the reference must give rows
    // first.
    QVERIFY(!reference.isEmpty());
    // Sorting takes row order out of the comparison but keeps duplicates, so a row that appears
    // twice on one side and once on the other still fails.
    std::sort(report.begin(), report.end());
    std::sort(reference.begin(), reference.end());
    QCOMPARE(report, reference);
}

// In Brazil daylight saving began at midnight until 2018: on 04/11/2018 the local clock went from
// 23:59:59 to 01:00, so that day has no local midnight. The day is still a day: chosen as start and as
// end of the production range, it reports its own boxes, prints its date and asks the entries of that
// date.
void tst_R20Relatorio::dayWhoseMidnightTheClockSkipped()
{
    const testsupport::ScopedTimeZone saoPaulo("America/Sao_Paulo");
    const QDate skipped(2018, 11, 4);
    // Without the clock change in the time zone data the rest would pass as on an ordinary day, so
    // the test stops here instead.
    QVERIFY(!QDateTime(skipped, QTime(0, 0)).isValid());  // the time zone data know the change

    m_erp->write([&](R20Plant &p) {
        // Days 3 and 5 surround the skipped day with orders 30 and 50. If the range slipped by an
        // hour or a day to either side, one of them would appear or order 40 would vanish.
        for (const int day : {3, 4, 5}) {
            p.order(day * 10);
            p.item(day * 100, day * 10, 2001, kVendaUe);
            // The loop variable hides the helper day(), so the date text is spelled out here in
            // the same format.
            p.box(day, day * 100, {{"DATA_PRODUCAO", QDate(2018, 11, day).toString(QStringLiteral("yyyy-MM-dd 00:00:00"))}});
        }
    });
    r20::TR20Run run;
    R20_STEP({
        run.estagia(reportDay([&](r20::R20Filtros &f) { f.dataInicio = f.dataFim = skipped; }));
        run.abreRelatorio();
        QCOMPARE(rowsOf(*run.cds_Relatorio, {"OP", "DATA_PRODUCAO", "VOLUME"}), QStringList{"40|04/11/2018|1"});
        run.reabreEntradas();
    });
    // reabreEntradas() runs after the main data set is open and binds the date of its row. The
    // value must be midnight of 04/11 as written, not 01:00 nor an hour of the day before.
    QCOMPARE(run.Q_RelEntradas->paramByName(QStringLiteral("DATA_PRODUCAO")).value.toString(),
             QStringLiteral("2018-11-04 00:00:00"));
}

// Generates main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_R20Relatorio)
#include "tst_r20_relatorio.moc"
