// Benchmark of the R20 report's data: on generated ERPs of 30 and 365 days of a large plant, the time
// to stage the production orders and open every R20 data set (main data set, both entries data sets for
// every order, the nomenclature query), as the report run does, for:
//  - one day (the form's defaults on the last day): the same whatever the history (365/30 at most 1.5)
//    and under 0.3 s;
//  - a month (31 days of production, all lines, no orders typed) on the 365-day ERP: under 2 s;
//  - the whole history (no orders typed, all lines, both ranges off) on the 365-day ERP: under 10 s.
// For the long ones it also prints what is gathered before the report's first page can be made (the
// entries of the other orders are queried while their pages are made).
//   bench_r20 [--plans] [--data DIR] [--days 30|365] [--explain FILE [--rows FILE]] [--smoke]
//             [--profile mes|historia] [--agrupado]
// The ERPs are generated under DIR (default: beside the executable) and reused while this program,
// the schema and the generator's options are the same. --smoke runs every step once on two tiny ERPs
// (2 and 4 days of a plant of 2 orders a day) and judges no figure: it only shows that the program works.
#include "GeneratedErp.h"
#include "R20TestRun.h"
#include "R20Session.h"
#include "erp/ErpFolder.h"
#include "platform/db/embedded/SqliteStatement.h"
#include "erp/sample/SampleErp.h"
#include "session/U_Global_Library.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <functional>
#include <cstdio>

namespace {

const QDate kLastDay(2024, 3, 5);
int g_repetitions = 7;
bool g_smoke = false;
QString g_rowsFile;

erp::ErpLogin benchLogin()
{
    return erp::readConnectionFile(QStringLiteral(R20_DEMO_CONNECTION_FILE));
}

erp::sample::SampleOptions plantOptions(const QString &folder, int days)
{
    erp::sample::SampleOptions options;
    options.folder = folder;
    options.login = benchLogin();
    options.days = days;
    options.lastDay = kLastDay;
    if (g_smoke) options.ordersPerDay = 2;
    return options;  // the large plant: 20 orders, 5,000 boxes and 4,000 weighings a day
}

// The ERP of `days` days under dataDir, generated unless it is already there.
QString preparedErp(const QString &dataDir, int days)
{
    return generatedErp(plantOptions(QDir(dataDir).filePath(QStringLiteral("r20-erp-%1d").arg(days)), days));
}

struct DayFigures {
    qint64 orders = 0, lots = 0, weighings = 0;
};

DayFigures dayFigures(const QString &folder, const QDate &day)
{
    erp::ErpFolder erp(folder);
    const QString text = QStringLiteral("%1 00:00:00").arg(day.toString(Qt::ISODate));
    DayFigures figures;
    figures.orders = platform::db::embedded::queryValue(erp.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.TABELA_PCP T "
                                                                  "JOIN ZELTA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = "
                                                                  "T.ID_LINHA_PRODUCAO WHERE T.DATA_PROGRAMACAO = ? "
                                                                  "AND L.TIPO_PROCESSO = 'D'"),
                                     {text}).toLongLong();
    figures.lots = platform::db::embedded::queryValue(erp.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_PCP.LOTE_ENTRADA L "
                                                                "JOIN ZELTA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO "
                                                                "= L.ID_LINHA_PRODUCAO WHERE L.DATA_PRODUCAO = ? "
                                                                "AND LP.TIPO_PROCESSO = 'D'"),
                                   {text}).toLongLong();
    figures.weighings = platform::db::embedded::queryValue(erp.handle(), QStringLiteral("SELECT COUNT(*) FROM ZELTA_PEC.PESAGEM_DESOSSA "
                                                                     "WHERE DATA_MOVIMENTO BETWEEN ? AND ?"),
                                        {text, QStringLiteral("%1 23:59:59").arg(day.toString(Qt::ISODate))})
                            .toLongLong();
    return figures;
}

struct Timing {
    double stage = 0, relatorio = 0, entradas = 0, nomenclatura = 0;
    double primeiraOrdem = 0;  // the entries of the first order: the report's first page needs only these
    double total() const { return stage + relatorio + entradas + nomenclatura; }
    // What the run has gathered when the preview can make its first page; the other orders' entries
    // are queried while the pages are made.
    double ateAPrimeiraPagina() const { return stage + relatorio + primeiraOrdem + nomenclatura; }
    int rows = 0, orders = 0, entryRows = 0;
};

// Calls `atOrder` with the first row of each production order of the main data set, the row whose
// values its group header gives the entries queries.
void forEachOrder(r20::TR20Run &run, const std::function<void(int row)> &atOrder)
{
    QVariant previous;
    const int opColumn = run.cds_Relatorio->fieldIndex(QStringLiteral("OP"));
    for (int row = 0; row < run.cds_Relatorio->recordCount(); ++row) {
        const QVariant op = run.cds_Relatorio->valueAt(row, opColumn);
        if (op == previous) continue;
        previous = op;
        atOrder(row);
    }
}

// One report's data gathering, step by step, as the run and the report's group headers do it.
Timing gather(const r20::R20Filtros &filters)
{
    r20::TR20Run run;
    Timing t;
    QElapsedTimer timer;
    timer.start();
    run.estagia(filters);
    t.stage = timer.nsecsElapsed() / 1e9;
    timer.restart();
    run.abreRelatorio();
    t.relatorio = timer.nsecsElapsed() / 1e9;
    t.rows = run.cds_Relatorio->recordCount();
    timer.restart();
    forEachOrder(run, [&](int row) {
        run.cds_Relatorio->setRecNo(row + 1);
        run.reabreEntradas();
        if (t.orders == 0) t.primeiraOrdem = timer.nsecsElapsed() / 1e9;
        t.entryRows += run.cds_RelEntradas->recordCount() + run.cds_RelEntrTotalPorHabilit->recordCount();
        ++t.orders;
    });
    t.entradas = timer.nsecsElapsed() / 1e9;
    timer.restart();
    run.abreNomenclatura();
    t.nomenclatura = timer.nsecsElapsed() / 1e9;
    return t;
}

Timing median(QList<Timing> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Timing &a, const Timing &b) { return a.total() < b.total(); });
    return runs.at(runs.size() / 2);
}

void printTiming(const char *label, const Timing &t, int runs)
{
    std::printf("  %s: %.3f s (mediana de %d) = staging %.3f + principal %.3f (%d linhas) + entradas %.3f "
                "(%d ordens, %d linhas) + nomenclatura %.3f\n",
                label, t.total(), runs, t.stage, t.relatorio, t.rows, t.entradas, t.orders, t.entryRows, t.nomenclatura);
    if (t.orders > 1)
        std::printf("    até a primeira página: %.3f s (sem as entradas das outras %d ordens)\n", t.ateAPrimeiraPagina(),
                    t.orders - 1);
}

// A report of many orders on the current session, both groupings alternating, `runs` times each;
// prints both medians and returns the worse.
double printLongRun(const char *title, int erpDays, const r20::R20Filtros &filters, int runs)
{
    QList<Timing> timings[2];
    for (int i = 0; i < runs; ++i) {
        for (const bool agrupar : {false, true}) {
            r20::R20Filtros run = filters;
            run.totalizarPorHabilitacao = agrupar;
            timings[agrupar ? 1 : 0] << gather(run);
        }
    }
    std::printf("%s no ERP de %d dias, todas as linhas, nenhuma ordem digitada:\n", title, erpDays);
    double worst = 0;
    for (const int grouping : {0, 1}) {
        const Timing t = median(timings[grouping]);
        printTiming(grouping ? "agrupado por habilitação" : "por tipo de peça        ", t, runs);
        worst = std::max(worst, t.total());
    }
    return worst;
}

// The query plan of each statement as the engine runs it: lines that read a whole table are scans
// of the history.
void printPlans(const r20::R20Filtros &filters)
{
    r20::TR20Run run;
    run.estagia(filters);
    run.abreRelatorio();
    run.reabreEntradas();
    run.abreNomenclatura();
    const std::pair<const char *, platform::db::Query *> queries[] = {
        {"Q_Relatorio", run.Q_Relatorio},
        {"Q_RelEntradas", run.Q_RelEntradas},
        {"Q_RelEntrTotalPorHabilit", run.Q_RelEntrTotalPorHabilit},
        {"Q_EntradasSemSaidas", run.Q_EntradasSemSaidas},
        {"Q_EntradasNomenclatura", run.Q_EntradasNomenclatura},
        {"Q_EntradasNomenclaturaHabilit", run.Q_EntradasNomenclaturaHabilit},
    };
    for (const auto &[name, query] : queries) {
        platform::db::Query plan(Global_Library->DBXConnection);
        plan.setSql(QStringList{QStringLiteral("EXPLAIN QUERY PLAN")} + query->sql());
        for (const auto &param : query->params()) plan.setParam(param.name, param.value, param.type);
        plan.open();
        std::printf("-- %s\n", name);
        for (plan.first(); !plan.eof(); plan.next())
            std::printf("   %s\n", qUtf8Printable(plan.fieldByName(QStringLiteral("DETAIL")).asString()));
    }
}

// A digest of a result, to tell whether a variant of a query gives the same rows: numbers with six
// decimals, so that a sum taken in another order still reads the same.
QByteArray resultDigest(platform::db::Query &query)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QFile rows(g_rowsFile);  // --rows: the same text, for a diff
    if (!g_rowsFile.isEmpty()) rows.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int row = 0; row < query.recordCount(); ++row) {
        QByteArray line;
        for (int column = 0; column < query.fieldCount(); ++column) {
            const QVariant value = query.valueAt(row, column);
            line += value.typeId() == QMetaType::Double ? QByteArray::number(value.toDouble(), 'f', 6)
                                                        : value.toString().toUtf8();
            line += '|';
        }
        line += '\n';
        hash.addData(line);
        if (rows.isOpen()) rows.write(line);
    }
    return hash.result().toHex().left(12);
}

// Plan, time and digest of a statement from a file (a variant of one of the queries), with the
// parameters the run gives the report's queries for `filters`.
void explainFile(const r20::R20Filtros &filters, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw platform::Error(QStringLiteral("Não foi possível ler %1.").arg(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    r20::TR20Run run;
    run.estagia(filters);
    run.abreRelatorio();
    run.reabreEntradas();
    run.abreNomenclatura();
    platform::db::ParamList known;
    for (platform::db::Query *query : {run.Q_Relatorio, run.Q_RelEntradas, run.Q_RelEntrTotalPorHabilit,
                                       run.Q_EntradasSemSaidas, run.Q_EntradasNomenclatura}) {
        known += query->params();
    }
    for (const bool plan : {true, false}) {
        platform::db::Query query(Global_Library->DBXConnection);
        query.setSql(plan ? QStringList{QStringLiteral("EXPLAIN QUERY PLAN")} + lines : lines);
        for (auto &param : query.params()) {
            for (const auto &value : known) {
                if (value.name.compare(param.name, Qt::CaseInsensitive) == 0 && !value.value.isNull()) {
                    param.value = value.value;
                    param.type = value.type;
                }
            }
        }
        QElapsedTimer timer;
        timer.start();
        query.open();
        if (plan) {
            for (query.first(); !query.eof(); query.next())
                std::printf("   %s\n", qUtf8Printable(query.fieldByName(QStringLiteral("DETAIL")).asString()));
            continue;
        }
        std::printf("%d linhas em %.3f s, verificação %s\n", query.recordCount(), timer.nsecsElapsed() / 1e9,
                    resultDigest(query).constData());
        if (!query.sql().join(QLatin1Char('\n')).contains(QLatin1String(":ID_TABELA_PCP"), Qt::CaseInsensitive)) continue;
        // A statement of one order: once for each order of the report, with the values its group
        // header gives it, as the run re-queries the entries.
        const auto value = [&run](int row, const char *field) {
            return run.cds_Relatorio->valueAt(row, run.cds_Relatorio->fieldIndex(QString::fromLatin1(field)));
        };
        int orders = 0, rows = 0;
        timer.restart();
        forEachOrder(run, [&](int row) {
            query.close();
            query.setParam(QStringLiteral("ID_TABELA_PCP"), value(row, "OP").toDouble(), platform::db::ParamType::Float);
            query.setParam(QStringLiteral("DATA_PRODUCAO"), value(row, "DATA_PRODUCAO").toDateTime(),
                           platform::db::ParamType::DateTime);
            query.open();
            rows += query.recordCount();
            ++orders;
        });
        std::printf("%d ordens, %d linhas em %.3f s\n", orders, rows, timer.nsecsElapsed() / 1e9);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tempo de um dia do R20 em ERPs de 30 e 365 dias."));
    parser.addHelpOption();
    const QCommandLineOption plans(QStringLiteral("plans"), QStringLiteral("Mostra o plano de cada consulta."));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Pasta dos ERPs gerados."), QStringLiteral("DIR"),
                                  QCoreApplication::applicationDirPath());
    const QCommandLineOption only(QStringLiteral("days"), QStringLiteral("Só o ERP deste tamanho (30 ou 365)."),
                                  QStringLiteral("N"));
    const QCommandLineOption explain(QStringLiteral("explain"),
                                     QStringLiteral("Plano e tempo de uma variante de consulta (arquivo SQL)."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Cada passo uma vez em dois ERPs mínimos, sem julgar os números."));
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QStringLiteral("Só uma vez o mês ou toda a história no ERP de 365 dias, para um perfilador."),
                                     QStringLiteral("mes|historia"));
    const QCommandLineOption grouped(QStringLiteral("agrupado"),
                                     QStringLiteral("--plans e --explain com as entradas agrupadas por habilitação."));
    const QCommandLineOption rows(QStringLiteral("rows"), QStringLiteral("--explain grava as linhas do resultado neste arquivo."),
                                  QStringLiteral("FILE"));
    parser.addOptions({plans, data, only, explain, smoke, profile, grouped, rows});
    parser.process(app);
    g_smoke = parser.isSet(smoke);
    g_rowsFile = parser.value(rows);
    if (g_smoke) g_repetitions = 1;

    // The ERP's last day: every line, that day's production, no piece type ticked.
    r20::R20Filtros filters = filtrosSemTipoDePeca(kLastDay);
    r20::R20Filtros month = filters;  // 31 days of production
    month.dataInicio = kLastDay.addDays(-30);
    r20::R20Filtros history = filters;  // every order ever made
    history.filtrarDataProducao = history.filtrarDataAbate = false;
    // --plans and --explain take the filters of --profile when it is given
    const r20::R20Filtros &profiled = parser.value(profile) == QLatin1String("mes") ? month : history;
    r20::R20Filtros explained = parser.isSet(profile) ? profiled : filters;
    explained.totalizarPorHabilitacao = parser.isSet(grouped);

    // One session per ERP, both open; the measures alternate between them so that the load of the
    // machine weighs on both alike.
    struct Erp {
        int days = 0;
        TGlobal_Library *session = nullptr;
        DayFigures day;
        QList<Timing> runs[2];  // by piece type, grouped by habilitation
    };
    QList<Erp> erps;
    const auto closeAll = [&] {
        for (Erp &erp : erps) delete erp.session;
        Global_Library = nullptr;
    };
    try {
        QList<int> sizes = {30, 365};
        if (g_smoke) sizes = {2, 4};
        if (parser.isSet(only)) sizes = {parser.value(only).toInt()};
        for (const int days : sizes) {
            const QString folder = preparedErp(parser.value(data), days);
            Global_Library = nullptr;
            openEmbeddedSession(folder, benchLogin());
            erps.append({days, Global_Library, dayFigures(folder, kLastDay), {}});
            if (parser.isSet(plans)) printPlans(explained);
            if (parser.isSet(explain)) explainFile(explained, parser.value(explain));
        }
        if (parser.isSet(explain)) {
            closeAll();
            return 0;
        }
        if (parser.isSet(profile)) {
            Global_Library = erps.last().session;
            printLongRun(qUtf8Printable(parser.value(profile)), erps.last().days, profiled, 1);
            closeAll();
            return 0;
        }
        for (int i = g_smoke ? 0 : -1; i < g_repetitions; ++i) {  // the first round only warms the file cache
            for (Erp &erp : erps) {
                Global_Library = erp.session;
                for (const bool agrupar : {false, true}) {
                    r20::R20Filtros run = filters;
                    run.totalizarPorHabilitacao = agrupar;
                    const Timing t = gather(run);
                    if (i >= 0) erp.runs[agrupar ? 1 : 0] << t;
                }
            }
        }
        QList<double> totals;
        for (const Erp &erp : erps) {
            std::printf("ERP de %d dias, dia %s: %lld ordens, %lld lotes, %lld pesagens\n", erp.days,
                        qUtf8Printable(kLastDay.toString(QStringLiteral("dd/MM/yyyy"))), erp.day.orders, erp.day.lots,
                        erp.day.weighings);
            double worst = 0;
            for (const int grouping : {0, 1}) {
                const Timing t = median(erp.runs[grouping]);
                printTiming(grouping ? "agrupado por habilitação" : "por tipo de peça        ", t, g_repetitions);
                worst = std::max(worst, t.total());
            }
            totals << worst;
        }
        // The longer reports on the largest ERP: fewer rounds, they take seconds each.
        Global_Library = erps.last().session;
        const double monthTotal = printLongRun("Um mês (31 dias de produção)", erps.last().days, month, g_smoke ? 1 : 5);
        const double historyTotal = printLongRun("Toda a história (sem datas)", erps.last().days, history, g_smoke ? 1 : 3);
        closeAll();
        if (totals.size() < 2 || g_smoke) return 0;
        const double ratio = totals[1] / totals[0];
        std::printf("Razão 365/30 (o pior dos dois agrupamentos): %.2f (meta: no máximo 1,5) %s\n", ratio,
                    ratio <= 1.5 ? "OK" : "FORA DA META");
        std::printf("Um dia no ERP de 365 dias: %.3f s (meta: menos de 0,3 s) %s\n", totals[1],
                    totals[1] < 0.3 ? "OK" : "FORA DA META");
        std::printf("Um mês no ERP de 365 dias: %.3f s (meta: menos de 2 s) %s\n", monthTotal,
                    monthTotal < 2 ? "OK" : "FORA DA META");
        std::printf("Toda a história no ERP de 365 dias: %.3f s (meta: menos de 10 s) %s\n", historyTotal,
                    historyTotal < 10 ? "OK" : "FORA DA META");
        return 0;
    } catch (const platform::db::DbError &error) {
        closeAll();
        std::fprintf(stderr, "bench_r20: %s\n%s\n", qUtf8Printable(error.message()), qUtf8Printable(error.statement()));
        return 1;
    } catch (const platform::Error &error) {
        closeAll();
        std::fprintf(stderr, "bench_r20: %s\n", qUtf8Printable(error.message()));
        return 1;
    }
}
