// The report's statements against their one-step forms (reference/), on many small random plants:
// for each plant and a clerk's random filters, the run's data sets (the main data, the entries of
// every order in both groupings, the nomenclature) hold exactly the rows the reference statements
// give on the same binds. The report's statements add up in steps and find chains by ids for speed;
// the references join and group once, as the data are defined.
//
// R20_PLANTAS=N runs N plants (default 60), from seed R20_SEMENTE (default 1); a failure names the
// seed that makes its plant again (R20_SEMENTE=<seed> R20_PLANTAS=1). Plants whose seed is a
// multiple of 4 lie around 04/11/2018, a day whose midnight the clock of the test's time zone
// (America/Sao_Paulo) skipped.
#include "R20RandomPlant.h"
#include "R20Scenario.h"
#include "platform/db/Query.h"
#include "session/U_Global_Library.h"
#include "support/ScopedTimeZone.h"

#include <QFile>
#include <QTest>
#include <algorithm>

using platform::db::Param;
using platform::db::ParamType;
using platform::db::Query;

namespace {

const QStringList kRelatorio = {"SIF", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE", "VOLUME", "PESO",
                                "MEDIA_VOLUME", "MEDIA_PECAS", "DATA_PRODUCAO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO",
                                "CONSERVACAO", "HABILITACAO", "TIPO_PROCESSO", "PROCESSO", "NOME_USUARIO",
                                "QUANTIDADE", "OP", "DESTINO", "ID_LOTE_SEPARACAO"};
const QStringList kEntradas = {"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                               "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"};
const QStringList kPorHabilitacao = {"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                     "CERTIFICADO_SANITARIO", "HABILITACAO", "TOTAL", "PESO", "SIF"};

QString reference(const QString &name)
{
    QFile file(qEnvironmentVariable("R20_TEST_DATA") + QStringLiteral("/reference/") + name);
    if (!file.open(QIODevice::ReadOnly)) throw platform::Error(QStringLiteral("Falta %1").arg(file.fileName()));
    return QString::fromUtf8(file.readAll());
}

// The nomenclature's reference: the entries' over every order (no order bound), its CAPOTE rows only.
QString nomenclatureOf(const QString &entries)
{
    return QStringLiteral("SELECT * FROM (\n%1\n) N WHERE N.DESCRICAO LIKE '%CAPOTE%'").arg(entries);
}

// The rows a reference statement gives with the binds of the report's statement (and `extra`).
QStringList referenceRows(const QString &sql, const platform::db::ParamList &binds, const QStringList &columns,
                          const platform::db::ParamList &extra = {})
{
    Query query(Global_Library->DBXConnection);
    query.setSql(sql.split(QLatin1Char('\n')));
    for (const Param &param : binds) query.setParam(param.name, param.value, param.type);
    for (const Param &param : extra) query.setParam(param.name, param.value, param.type);
    query.open();
    return rowsOf(query, columns);
}

// What differs between two sets of rows (order aside), or nothing.
QString difference(const QString &what, QStringList report, QStringList expected)
{
    std::sort(report.begin(), report.end());
    std::sort(expected.begin(), expected.end());
    if (report == expected) return {};
    QStringList onlyReport, onlyExpected;
    std::set_difference(report.begin(), report.end(), expected.begin(), expected.end(), std::back_inserter(onlyReport));
    std::set_difference(expected.begin(), expected.end(), report.begin(), report.end(), std::back_inserter(onlyExpected));
    return QStringLiteral("%1: %2 rows, the reference %3\n  only in the report: %4\n  only in the reference: %5")
        .arg(what)
        .arg(report.size())
        .arg(expected.size())
        .arg(onlyReport.mid(0, 3).join(QStringLiteral("\n    ")), onlyExpected.mid(0, 3).join(QStringLiteral("\n    ")));
}

}  // namespace

class tst_R20RandomPlants : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_erp = std::make_unique<R20ScenarioErp>(); }
    void cleanupTestCase() { m_erp.reset(); }
    void sameRowsAsTheReferenceStatements();

private:
    struct Outcome {
        QString problem;  // what differs between the run and the references; empty: nothing
        bool reportRows = false;
        bool entryRows = false;
    };
    Outcome compare(quint64 seed);

    std::unique_ptr<R20ScenarioErp> m_erp;
    QString m_relatorio, m_entradas, m_porHabilitacao;
};

void tst_R20RandomPlants::sameRowsAsTheReferenceStatements()
{
    const testsupport::ScopedTimeZone saoPaulo("America/Sao_Paulo");
    R20_STEP({
        m_relatorio = reference(QStringLiteral("Q_Relatorio.sql"));
        m_entradas = reference(QStringLiteral("Q_RelEntradas.sql"));
        m_porHabilitacao = reference(QStringLiteral("Q_RelEntrTotalPorHabilit.sql"));
    });
    const quint64 first = qEnvironmentVariableIsSet("R20_SEMENTE") ? qEnvironmentVariable("R20_SEMENTE").toULongLong() : 1;
    const int plants = qEnvironmentVariableIsSet("R20_PLANTAS") ? qEnvironmentVariableIntValue("R20_PLANTAS") : 60;
    QVERIFY(plants > 0);
    int withRows = 0, withEntries = 0;
    for (quint64 seed = first; seed < first + quint64(plants); ++seed) {
        Outcome outcome;
        try {
            outcome = compare(seed);
        } catch (const platform::db::DbError &error) {
            outcome.problem = error.message() + QLatin1Char('\n') + error.statement().left(300);
        } catch (const std::exception &error) {
            outcome.problem = QString::fromUtf8(error.what());
        }
        QVERIFY2(outcome.problem.isEmpty(),
                 qPrintable(QStringLiteral("planta %1 (R20_SEMENTE=%1 R20_PLANTAS=1): %2").arg(seed).arg(outcome.problem)));
        if (outcome.reportRows) ++withRows;
        if (outcome.entryRows) ++withEntries;
    }
    // The plants must give the statements something to disagree on.
    qInfo("%d plants from seed %llu: %d with report rows, %d with entries", plants, first, withRows, withEntries);
    QVERIFY2(withRows >= plants / 3 && withEntries >= plants / 5,
             qPrintable(QStringLiteral("of %1 plants, %2 had report rows and %3 entries").arg(plants).arg(withRows).arg(withEntries)));
}

tst_R20RandomPlants::Outcome tst_R20RandomPlants::compare(quint64 seed)
{
    const QDate dia = seed % 4 == 0 ? QDate(2018, 11, 4) : kDia;
    m_erp->write([&](R20Plant &p) { writeRandomPlant(p, seed, dia); });
    r20::TR20Run run;
    run.prepara(randomFilters(seed, dia));

    Outcome outcome{{}, !run.cds_Relatorio->isEmpty()};
    QString &problem = outcome.problem;
    problem = difference(QStringLiteral("main data"), rowsOf(*run.cds_Relatorio, kRelatorio),
                         referenceRows(m_relatorio, run.Q_Relatorio->params(), kRelatorio));
    if (!problem.isEmpty()) return outcome;

    // The nomenclature, as the run asked it (the first row's production date).
    const bool agrupado = run.filtros().totalizarPorHabilitacao;
    Query &nomenclatura = agrupado ? *run.Q_EntradasNomenclaturaHabilit : *run.Q_EntradasNomenclatura;
    const QStringList &colunas = agrupado ? kPorHabilitacao : kEntradas;
    problem = difference(QStringLiteral("nomenclature"), rowsOf(nomenclatura, colunas),
                         referenceRows(nomenclatureOf(agrupado ? m_porHabilitacao : m_entradas), nomenclatura.params(),
                                       colunas, {{QStringLiteral("ID_TABELA_PCP"), QVariant(), ParamType::Float}}));
    if (!problem.isEmpty()) return outcome;

    // The entries of every order, queried again for its first row as the group header does.
    platform::db::DataSet &relatorio = *run.cds_Relatorio;
    const int op = relatorio.fieldIndex(QStringLiteral("OP"));
    for (int row = 0; row < relatorio.recordCount(); ++row) {
        if (row > 0 && relatorio.valueAt(row, op) == relatorio.valueAt(row - 1, op)) continue;
        relatorio.setRecNo(row + 1);
        run.reabreEntradas();
        const QString order = relatorio.valueAt(row, op).toString();
        problem = difference(QStringLiteral("entries of order %1").arg(order), rowsOf(*run.cds_RelEntradas, kEntradas),
                             referenceRows(m_entradas, run.Q_RelEntradas->params(), kEntradas));
        if (problem.isEmpty())
            problem = difference(QStringLiteral("entries by habilitation of order %1").arg(order),
                                 rowsOf(*run.cds_RelEntrTotalPorHabilit, kPorHabilitacao),
                                 referenceRows(m_porHabilitacao, run.Q_RelEntrTotalPorHabilit->params(), kPorHabilitacao));
        if (!problem.isEmpty()) return outcome;
        outcome.entryRows = outcome.entryRows || !run.cds_RelEntradas->isEmpty() || !run.cds_RelEntrTotalPorHabilit->isEmpty();
    }
    return outcome;
}

QTEST_GUILESS_MAIN(tst_R20RandomPlants)
#include "tst_r20_random_plants.moc"
