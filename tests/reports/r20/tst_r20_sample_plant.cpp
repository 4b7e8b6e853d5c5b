// The generated plant through the R20 queries: a few days of a small plant, every rule of the queries
// present in its rows, and each day's report adding up to what the ERP's tables hold.
#include "R20TestRun.h"
#include "R20Session.h"
#include "erp/ErpFolder.h"
#include "support/ErpTestFolder.h"
#include "platform/db/embedded/SqliteStatement.h"
#include "erp/sample/SampleErp.h"
#include "session/U_Global_Library.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The last of the generated days. With kDays at 6 the plant runs from 2024-02-29 to 2024-03-05, so
// the days cross a month's end and a leap day.
const QDate kLastDay(2024, 3, 5);
// Used both for generating the plant and for the data rows of the day tests; if the two differed,
// a day test would ask for a day without rows.
constexpr int kDays = 6;

// The lines (LP) of the companies the account (?2) may see: the demo account may not see company 3,
// whose line 7 runs an order a day.
const QString kPermitidas = QStringLiteral(
    "LP.CODIGO_EMPRESA IN (SELECT UE.CODIGO_EMPRESA FROM ZELTA_FIS.USUARIO_EMPRESA UE JOIN ZELTA_FIS.EMPRESA E "
    "ON E.CODIGO_EMPRESA = UE.CODIGO_EMPRESA WHERE UE.USUARIO = ?2 AND E.ATIVA = 1)");

// The login given to the generator is the one the session is opened with and the one whose user
// name is bound as ?2 in kPermitidas. The three have to stay the same, or the report and the
// expected rows would be cut by different permissions.
erp::sample::SampleOptions plantOptions(const QString &folder)
{
    erp::sample::SampleOptions options;
    options.folder = folder;
    options.login = testsupport::ErpTestFolder::demoLogin();
    options.days = kDays;
    options.lastDay = kLastDay;
    options.ordersPerDay = 10;
    options.lotsPerOrder = 40;
    options.weighingsPerOrder = 60;
    return options;
}

// The day tests start from the same filters through this one function. entriesAddUp then sets
// totalizarPorHabilitacao on its own copy.
r20::R20Filtros dayFilters(const QDate &day)
{
    return filtrosSemTipoDePeca(day);
}

}  // namespace

// Generates one plant in a temporary folder, opens a session on it and compares what TR20Run
// reports with plain SQL on the same tables. The comparison has two sides: the datasets of a run,
// flattened to text by rowsOf, and the rows tableRows reads directly. The rule test checks that
// the plant holds the special cases, without which the day tests could pass with nothing to prove.
// The tests read the plant and leave it as generated, so they share it; each run is built anew.
class tst_R20SamplePlant : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so the
    // plant is generated a single time for all data rows.
    void initTestCase();
    void cleanupTestCase();
    void sampleReachesEveryRule_data();
    void sampleReachesEveryRule();
    void dayReportsItsOrders_data();
    void dayReportsItsOrders();
    void outputsAddUp_data();
    void outputsAddUp();
    void entriesAddUp_data();
    void entriesAddUp();

private:
    // Rows of an SQL statement on the ERP's own tables, first column as text, others joined with "|".
    QStringList tableRows(const QString &sql, const QVariantList &values = {}) const;

    // Removes the folder and the generated plant when the test object is destroyed, which is after
    // cleanupTestCase has closed the session.
    QTemporaryDir m_dir;
    QString m_folder;
};

void tst_R20SamplePlant::initTestCase()
{
    // A subfolder of the temporary one. The path is kept because tableRows opens the same folder
    // again for each statement.
    m_folder = m_dir.filePath(QStringLiteral("erp"));
    erp::sample::generateSampleErp(plantOptions(m_folder));
    // Comes after the generation, since the session is opened on the files just written.
    openEmbeddedSession(m_folder, testsupport::ErpTestFolder::demoLogin());
}

void tst_R20SamplePlant::cleanupTestCase()
{
    closeEmbeddedSession();
}

// Values are bound by position: the first of the list is ?1, the second ?2. A NULL cell becomes an
// empty text, and a statement without result rows gives an empty list.
QStringList tst_R20SamplePlant::tableRows(const QString &sql, const QVariantList &values) const
{
    // Opened anew for each call, beside the session's own connection. It is declared before the
    // statement so that the statement is destroyed first, while the handle it was prepared on is
    // still open.
    erp::ErpFolder erp(m_folder);
    platform::db::embedded::SqliteStatement statement(erp.handle(), sql);
    statement.bindAll(values);
    QStringList rows;
    while (statement.step()) {
        QStringList cells;
        // A single column gives the bare text, so a COUNT(*) of 12 comes back as "12" and can be
        // turned into a number directly. Two or more are split again at the bar by the callers,
        // which read numeric columns and so meet no bar inside a cell.
        for (int c = 0; c < statement.columnCount(); ++c) cells << statement.value(c).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Each rule of the queries has rows of its own in the generated plant.
void tst_R20SamplePlant::sampleReachesEveryRule_data()
{
    QTest::addColumn<QString>("sql");
    // The second argument is a whole statement, not just a condition. It has to yield a count in
    // its first column, above zero when the rule has rows.
    const auto rule = [](const char *name, const char *where) {
        QTest::newRow(name) << QString::fromUtf8(where);
    };
    // Lines of process 'M' are what the day tests must keep out: their expected rows ask for
    // process 'D'.
    rule("slaughter line's orders", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA L JOIN ZELTA_PCP.LINHA_PRODUCAO LP "
                                    "ON LP.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO WHERE LP.TIPO_PROCESSO = 'M'");
    // With no row in LOTE_ENTRADA such an order has no production date of its own.
    // dayReportsItsOrders dates it by ORDEM_PRODUCAO.DATA instead.
    rule("order without outputs", "SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP T WHERE NOT EXISTS (SELECT 1 FROM "
                                  "ZELTA_PCP.LOTE_ENTRADA L WHERE L.ID_TABELA_PCP = T.ID_TABELA_PCP)");
    // The inner statement gives one row per order with boxes on at least two dates, and the outer
    // one counts those orders. Such an order is expected in the report of each of its days.
    rule("order on two production dates", "SELECT COUNT(*) FROM (SELECT ID_TABELA_PCP FROM ZELTA_PCP.LOTE_ENTRADA "
                                          "WHERE ID_TABELA_PCP IS NOT NULL GROUP BY ID_TABELA_PCP "
                                          "HAVING COUNT(DISTINCT DATA_PRODUCAO) > 1)");
    rule("returned boxes", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO = 'DEV' "
                           "AND ID_ITEM_LOTE_DEVOLUCAO IS NOT NULL");
    // These boxes carry an order's number without being its output, which is why outputsAddUp has
    // to leave them out by ID_ITEM_RECEPCAO_PRODUTO.
    rule("received boxes on an order", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE ID_TABELA_PCP IS NOT NULL "
                                       "AND ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL");
    rule("zero quantities", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE QUANTIDADE = 0");
    // A rule apart from the zero quantities, because NULL = 0 is not true in SQL and the statement
    // above does not count these rows.
    rule("null quantities", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE QUANTIDADE IS NULL");
    // A quantity of 1 makes PESO the weight of one piece. A box of 5 pieces weighing 120 kg does
    // not count here.
    rule("a piece of 100 kg or more", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE QUANTIDADE = 1 AND PESO >= 100 "
                                      "AND ID_TABELA_PCP IN (SELECT ID_TABELA_PCP FROM ZELTA_PCP.TABELA_PCP "
                                      "WHERE ID_FAMILIA = 3)");
    // The family is reached through the box's product and its group. The next rule reaches it
    // through the order's own ID_FAMILIA, so the two can hold for different rows.
    rule("product of a family without reference", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA L JOIN ZELTA_VEN.PRODUTO P "
                                                  "ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO JOIN ZELTA_PCP.GRUPO G "
                                                  "ON G.ID_GRUPO = P.ID_GRUPO JOIN ZELTA_PCP.FAMILIA F "
                                                  "ON F.ID_FAMILIA = G.ID_FAMILIA WHERE F.REFERENCIA_RASTREABILIDADE IS NULL");
    rule("order of a family without reference", "SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP T JOIN ZELTA_PCP.FAMILIA F "
                                                "ON F.ID_FAMILIA = T.ID_FAMILIA WHERE F.REFERENCIA_RASTREABILIDADE IS NULL");
    rule("item without sales order", "SELECT COUNT(*) FROM ZELTA_PCP.ITEM_TABELA_PCP WHERE ID_ORDEM_VENDA IS NULL");
    rule("sales order without habilitation", "SELECT COUNT(*) FROM ZELTA_VEN.ORDEM_VENDA WHERE ID_DESTINO_ABATE IS NULL");
    rule("home market habilitation", "SELECT COUNT(*) FROM ZELTA_VEN.ORDEM_VENDA WHERE ID_DESTINO_ABATE = 6");
    // Taking 4 away turns the check for more than zero into one for at least five countries: four
    // give 0 and fail, five give 1 and pass. COUNT(DISTINCT) leaves NULL out.
    rule("several countries", "SELECT COUNT(DISTINCT PAIS_DESTINO) - 4 FROM ZELTA_VEN.ORDEM_VENDA");
    rule("stored traceability code", "SELECT COUNT(*) FROM ZELTA_PCP.ITEM_TABELA_PCP WHERE LENGTH(RASTREABILIDADE) = 10");
    rule("stored date-only code", "SELECT COUNT(*) FROM ZELTA_PCP.ITEM_TABELA_PCP WHERE LENGTH(RASTREABILIDADE) = 6");
    rule("item without slaughter date", "SELECT COUNT(*) FROM ZELTA_PCP.ITEM_TABELA_PCP WHERE DATA_ABATE IS NULL");
    // A sequence above 1 shows that a second lot was made, so finding one such row is enough.
    rule("US separation lots, several a day", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_SEPARACAO WHERE SEQUENCIA_LOTE > 1");
    rule("pre-label outside separation lots", "SELECT COUNT(*) FROM ZELTA_PCP.PRE_ETIQUETA WHERE ID_LOTE_SEPARACAO IS NULL");
    rule("carcass with final provenance", "SELECT COUNT(*) FROM ZELTA_PEC.REGISTRO_ABATE WHERE PROCEDENCIA_FINAL IS NOT NULL");
    rule("carcass without final provenance", "SELECT COUNT(*) FROM ZELTA_PEC.REGISTRO_ABATE WHERE PROCEDENCIA_FINAL IS NULL");
    // A NULL on either side makes the comparison NULL and leaves the row out, so carcasses with
    // side 2 not classified need the rule that follows.
    rule("side 2 classified apart", "SELECT COUNT(*) FROM ZELTA_PEC.REGISTRO_ABATE WHERE PROCEDENCIA_FINAL_B <> PROCEDENCIA_FINAL");
    rule("side 2 not classified", "SELECT COUNT(*) FROM ZELTA_PEC.REGISTRO_ABATE WHERE PROCEDENCIA_FINAL IS NOT NULL "
                                  "AND PROCEDENCIA_FINAL_B IS NULL");
    rule("quarter classified on its own", "SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA WHERE PROCEDENCIA IS NOT NULL");
    rule("matured in the chamber", "SELECT COUNT(*) FROM ZELTA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I JOIN "
                                   "ZELTA_PEC.HISTORICO_ABERTURA_CAMARA H ON H.ID_HISTORICO_ABERTURA_CAMARA = "
                                   "I.ID_HISTORICO_ABERTURA_CAMARA WHERE H.MATURACAO = 1");
    rule("carcass without chamber opening", "SELECT COUNT(*) FROM ZELTA_PEC.REGISTRO_ABATE R WHERE NOT EXISTS (SELECT 1 "
                                            "FROM ZELTA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I "
                                            "WHERE I.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE)");
    // A weighing with no ID_REGISTRO_ABATE does not come from a carcass of this plant's slaughter
    // records. entriesAddUp tells received quarters apart by the same column.
    rule("received quarter weighed, quartered", "SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA PD JOIN ZELTA_PCP.QUARTEIO Q "
                                                "ON Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA WHERE PD.ID_REGISTRO_ABATE IS NULL");
    rule("received quarter weighed, not quartered", "SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA PD WHERE NOT EXISTS "
                                                    "(SELECT 1 FROM ZELTA_PCP.QUARTEIO Q "
                                                    "WHERE Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)");
    rule("received and matured", "SELECT COUNT(*) FROM ZELTA_PCP.RECEPCAO_ITEM_RASTREADO WHERE MATURACAO_SANITARIA = 1");
    rule("reception item without SIF", "SELECT COUNT(*) FROM ZELTA_VEN.ITEM_RECEPCAO_PRODUTO WHERE SIF IS NULL");
    rule("weighing without weight", "SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA WHERE PESO IS NULL");
    rule("entry record of another plant", "SELECT COUNT(*) FROM ZELTA_PCP.ORDEM_PRODUCAO WHERE SIF IS NOT NULL");
    rule("received capote, not quartered", "SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA PD JOIN ZELTA_VEN.PRODUTO P "
                                           "ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO WHERE P.CODIGO_PRODUTO = 1002 "
                                           "AND NOT EXISTS (SELECT 1 FROM ZELTA_PCP.QUARTEIO Q "
                                           "WHERE Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)");
}

void tst_R20SamplePlant::sampleReachesEveryRule()
{
    QFETCH(QString, sql);
    // value(0) gives an empty text if there is no row, which converts to 0 and fails the check
    // instead of reading past the list. The statement is printed to show which rule has no rows.
    QVERIFY2(tableRows(sql).value(0).toLongLong() > 0, qPrintable(sql));
}

void tst_R20SamplePlant::dayReportsItsOrders_data()
{
    QTest::addColumn<QDate>("day");
    for (int d = 0; d < kDays; ++d) {
        // Counts back from the last day: d = 0 gives 0 - 6 + 1 = -5, which is 2024-02-29, and d =
        // 5 gives 0, the last day itself.
        const QDate day = kLastDay.addDays(d - kDays + 1);
        QTest::newRow(qPrintable(day.toString(Qt::ISODate))) << day;
    }
}

// The report of a day holds the deboning orders with boxes that day and the orders without outputs
// opened that day, each once: those of the companies the account may see.
void tst_R20SamplePlant::dayReportsItsOrders()
{
    QFETCH(QDate, day);
    r20::TR20Run run;
    // This test goes through prepara and percorreOrdens, where the two tests of totals use estagia
    // and abreRelatorio.
    run.prepara(dayFilters(day));
    percorreOrdens(run);
    // An order can fill several rows of the report. Dropping the repeats keeps the place of the
    // first, so the order of the report's rows is still there to be compared.
    QStringList reported = rowsOf(*run.cds_Relatorio, {QStringLiteral("OP")});
    reported.removeDuplicates();
    // The dates are matched as text, so the midnight time has to be part of it: "2024-03-05
    // 00:00:00" finds rows that "2024-03-05" would not.
    const QString text = QStringLiteral("%1 00:00:00").arg(day.toString(Qt::ISODate));
    // Two kinds of order are expected: those with a 'PRO' box on the day, and those with no box on
    // any day whose entry record is dated that day. An order with boxes on other days alone
    // belongs to neither. EXISTS is used in place of joins so that an order with many boxes still
    // gives one row.
    const QStringList expected = tableRows(
        QStringLiteral("SELECT T.ID_TABELA_PCP FROM ZELTA_PCP.TABELA_PCP T JOIN ZELTA_PCP.LINHA_PRODUCAO LP "
                       "ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO WHERE LP.TIPO_PROCESSO = 'D' "
                       "AND %1 AND (EXISTS (SELECT 1 "
                       "FROM ZELTA_PCP.LOTE_ENTRADA L WHERE L.ID_TABELA_PCP = T.ID_TABELA_PCP AND L.DATA_PRODUCAO = ?1 "
                       "AND L.ESPECIE_MOVIMENTO = 'PRO') OR (NOT EXISTS (SELECT 1 FROM ZELTA_PCP.LOTE_ENTRADA L "
                       "WHERE L.ID_TABELA_PCP = T.ID_TABELA_PCP) AND EXISTS (SELECT 1 FROM ZELTA_PCP.ORDEM_PRODUCAO OP "
                       "WHERE OP.ID_TABELA_PCP = T.ID_TABELA_PCP AND OP.DATA = ?1))) ORDER BY 1").arg(kPermitidas),
        {text, testsupport::ErpTestFolder::demoLogin().user.toUpper()});
    // Keeps an empty or nearly empty expected list from passing by matching an equally poor
    // report.
    QVERIFY(expected.size() >= 9);
    // Compares the sequence as well as the content, so the report has to bring its orders by
    // ascending ID_TABELA_PCP.
    QCOMPARE(reported, expected);
}

void tst_R20SamplePlant::outputsAddUp_data()
{
    dayReportsItsOrders_data();
}

// Boxes and weights per order add up to the order's own boxes of the day: returns and received
// boxes left out, no box counted twice.
void tst_R20SamplePlant::outputsAddUp()
{
    QFETCH(QDate, day);
    r20::TR20Run run;
    run.estagia(dayFilters(day));
    run.abreRelatorio();
    // Order number as text, to its boxes and weight summed over the report's rows.
    QMap<QString, QPair<qint64, double>> totals;
    for (const QString &row : rowsOf(*run.cds_Relatorio, {QStringLiteral("OP"), QStringLiteral("VOLUME"), QStringLiteral("PESO")})) {
        const QStringList cells = row.split(QLatin1Char('|'));
        // operator[] starts a new order at 0 boxes and 0.0 kg. Rows "15|3|42.5" and "15|2|20" add
        // up to 5 boxes and 62.5 kg for order 15.
        auto &total = totals[cells[0]];
        total.first += cells[1].toLongLong();
        total.second += cells[2].toDouble();
    }
    // Returned and received boxes are known by their item numbers, so both have to be NULL for a
    // box to count. Orders without outputs give no row here and are not compared by this test. SUM
    // passes over NULL weights, while COUNT(*) still counts their boxes.
    const QStringList expected = tableRows(
        QStringLiteral("SELECT L.ID_TABELA_PCP, COUNT(*), SUM(L.PESO) FROM ZELTA_PCP.LOTE_ENTRADA L JOIN ZELTA_PCP.TABELA_PCP T "
                       "ON T.ID_TABELA_PCP = L.ID_TABELA_PCP JOIN ZELTA_PCP.LINHA_PRODUCAO LP "
                       "ON LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO WHERE LP.TIPO_PROCESSO = 'D' AND L.DATA_PRODUCAO = ?1 "
                       "AND L.ID_ITEM_LOTE_DEVOLUCAO IS NULL AND L.ID_ITEM_RECEPCAO_PRODUTO IS NULL AND %1 "
                       "GROUP BY L.ID_TABELA_PCP ORDER BY 1").arg(kPermitidas),
        {QStringLiteral("%1 00:00:00").arg(day.toString(Qt::ISODate)), testsupport::ErpTestFolder::demoLogin().user.toUpper()});
    // Without rows the loop below would check nothing and the test would pass.
    QVERIFY(!expected.isEmpty());
    for (const QString &row : expected) {
        const QStringList cells = row.split(QLatin1Char('|'));
        // Asked before the totals are compared, because value() on a missing order gives zeros and
        // the failure would not tell that the order is absent.
        QVERIFY2(totals.contains(cells[0]), qPrintable(cells[0]));
        QCOMPARE(totals.value(cells[0]).first, cells[1].toLongLong());
        // The two sums add the same weights in different groupings and pass through text, so they
        // may differ in the last digits.
        QVERIFY2(qAbs(totals.value(cells[0]).second - cells[2].toDouble()) < 0.001, qPrintable(row));
    }
}

void tst_R20SamplePlant::entriesAddUp_data()
{
    dayReportsItsOrders_data();
}

// Per order, the entries count every weighing once. Grouped by habilitation they leave out the
// weighings without a habilitation to show: received quarters not registered at quartering and,
// for an order without outputs (which takes the habilitation from the carcass), every received one.
void tst_R20SamplePlant::entriesAddUp()
{
    QFETCH(QDate, day);
    // Each day is checked with and without grouping by habilitation, with a new run for each, so
    // nothing staged for one carries over to the other.
    for (const bool agrupar : {false, true}) {
        r20::R20Filtros filters = dayFilters(day);
        filters.totalizarPorHabilitacao = agrupar;
        r20::TR20Run run;
        run.estagia(filters);
        run.abreRelatorio();
        QStringList ops = rowsOf(*run.cds_Relatorio, {QStringLiteral("OP")});
        ops.removeDuplicates();
        QVERIFY(!ops.isEmpty());
        for (const QString &op : ops) {
            // Makes the order's first row current and returns its number. The move matters as much
            // as the number: reabreEntradas works from the current row.
            const int row = [&] {
                run.cds_Relatorio->locate(QStringLiteral("OP"), op.toLongLong());
                return run.cds_Relatorio->currentRow();
            }();
            run.reabreEntradas();  // the order's first row is current
            // Zero volume on the order's first row marks an order without outputs; a NULL volume
            // would read as 0 too.
            const bool withoutOutputs = run.cds_Relatorio->valueAt(row, run.cds_Relatorio->fieldIndex(QStringLiteral("VOLUME"))).toInt() == 0;
            // The entries come in one of two datasets: grouped by habilitation when that was asked
            // for or when the order has no outputs, and otherwise in cds_RelEntradas.
            platform::db::ClientDataSet &shown = agrupar || withoutOutputs ? *run.cds_RelEntrTotalPorHabilit : *run.cds_RelEntradas;
            // Whichever of the two was not chosen above, found by comparing addresses.
            platform::db::ClientDataSet &hidden = &shown == run.cds_RelEntradas ? *run.cds_RelEntrTotalPorHabilit : *run.cds_RelEntradas;
            qint64 total = 0;
            for (const QString &count : rowsOf(shown, {QStringLiteral("TOTAL")})) total += count.toLongLong();
            // The absence of outputs is looked at first, so for such an order grouping makes no
            // difference: carcass weighings alone are counted. EXISTS keeps a weighing with
            // several QUARTEIO rows from counting more than once.
            const QString notQuartered = withoutOutputs ? QStringLiteral(" AND PD.ID_REGISTRO_ABATE IS NOT NULL")
                                         : agrupar ? QStringLiteral(" AND EXISTS (SELECT 1 FROM ZELTA_PCP.QUARTEIO Q "
                                                                    "WHERE Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)")
                                                   : QString();
            // Counted over the whole order, with no condition on the day: the entries belong to
            // the order, even when its boxes fall on two dates.
            const qint64 weighings =
                tableRows(QStringLiteral("SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA PD JOIN ZELTA_PCP.ORDEM_PRODUCAO OP "
                                         "ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO WHERE OP.ID_TABELA_PCP = ?") +
                              notQuartered,
                          {op.toLongLong()})
                    .value(0)
                    .toLongLong();
            // Rules out a match of 0 with 0, which would say nothing about the entries.
            QVERIFY(weighings > 0);
            QCOMPARE(total, weighings);
            // For an order with outputs the other dataset has to be empty, or its weighings would
            // be shown twice. Orders without outputs are not held to this.
            if (!withoutOutputs) QVERIFY2(hidden.isEmpty(), qPrintable(op));
        }
    }
}

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_R20SamplePlant)
#include "tst_r20_sample_plant.moc"
