// Benchmark of the multi-selection dialog (F_PesquisaGlobal7Report) on a picker of 100,000 rows of the
// embedded engine: the time from Open() until the dialog shows its first listing (the first search
// done and the window painted), for the first opening in a process and for a reopening, in two shapes:
//  - multiple selection: SEL, four shown columns and the situation column ATIVO (best-fit widths);
//  - single selection: five columns, no situation (best-fit widths).
// Goal: under 0.3 s, first opening included. Each first opening runs in a child process of its own,
// so that it pays what a first use pays; figures are medians of several runs, with the spread.
//   bench_search [--smoke] [--rows N] [--runs N]
// --smoke: 1,000 rows, one run of each, no figure judged: it only shows that the program works.
#include "ChildMeasure.h"
#include "platform/db/Query.h"
#include "platform/db/embedded/EmbeddedEngine.h"
#include "support/ModalDriver.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace {

bool g_smoke = false;

double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// ZELTA_VEN.PRODUTO with `rows` products: code, description, group, unit, price and the situation.
void createErp(const QString &folder, int rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open((folder + QStringLiteral("/ZELTA_VEN.db")).toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE PRODUTO (CODIGO_PRODUTO INTEGER PRIMARY KEY, DESCRICAO TEXT, GRUPO TEXT, "
                 "UNIDADE TEXT, PRECO REAL, ATIVO INTEGER); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO PRODUTO VALUES (?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    const char *cuts[] = {"PICANHA", "ALCATRA", "CONTRAFILÉ", "MAMINHA", "COXÃO MOLE", "PATINHO", "LAGARTO", "ACÉM"};
    const char *groups[] = {"RESFRIADOS", "CONGELADOS", "MIÚDOS", "SUBPRODUTOS"};
    const char *units[] = {"KG", "CX", "UN"};
    for (int i = 1; i <= rows; ++i) {
        const QByteArray description = QStringLiteral("%1 BOVINO %2 %3 KG LOTE %4")
                                           .arg(QString::fromUtf8(cuts[i % 8]), i % 3 ? QStringLiteral("RESFRIADO") : QStringLiteral("CONGELADO"))
                                           .arg(10 + i % 20)
                                           .arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'))
                                           .toUtf8();
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, description.constData(), int(description.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, groups[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, units[i % 3], -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 5, (i % 5000) / 100.0 + 5);
        sqlite3_bind_int(insert, 6, i % 10 ? 1 : 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void connect(const QString &folder)
{
    platform::db::registerEmbeddedEngine(nullptr);
    Global_Library = new TGlobal_Library;
    platform::db::Connection *c = Global_Library->DBXConnection;
    c->afterConnect = nullptr;  // no ERP session preparation in this schema folder
    c->setDriverId(QStringLiteral("SQLite"));
    c->setParam(QStringLiteral("Database"), folder);
    c->setParam(QStringLiteral("User_Name"), QStringLiteral("BENCH"));
    c->open();
}

void setParameters(TF_PesquisaGlobal7Report &dialog, bool multiple)
{
    if (multiple) {
        dialog.parametrosPesquisa.Sql = QStringLiteral(
            "SELECT 0 SEL, CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\", GRUPO \"Grupo\", UNIDADE \"Unidade\", ATIVO "
            "FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    } else {
        dialog.parametrosPesquisa.Sql = QStringLiteral(
            "SELECT CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\", GRUPO \"Grupo\", UNIDADE \"Unidade\", PRECO \"Preço\" "
            "FROM ZELTA_VEN.PRODUTO ORDER BY CODIGO_PRODUTO");
    }
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    int rows = 0;
};

// One opening: from Open() until the first listing is painted; then the dialog is cancelled.
Timing openOnce(TF_PesquisaGlobal7Report &dialog, bool multiple)
{
    testsupport::ModalDriver driver;
    Timing t;
    QElapsedTimer clock;
    double cpu = 0;
    driver.expect<TF_PesquisaGlobal7Report>([&](TF_PesquisaGlobal7Report *d) {
        d->repaint();  // what the user sees: the window with its rows
        t.wall = clock.nsecsElapsed() / 1e9;
        t.cpu = cpuNow() - cpu;
        t.rows = d->cxGrid1->model()->rowCount();
        d->B_Cancela->click();
    });
    setParameters(dialog, multiple);
    clock.start();
    cpu = cpuNow();
    dialog.Open();
    if (!driver.allHandled()) std::fprintf(stderr, "bench_search: o diálogo não apareceu\n");
    return t;
}

// What reading the rows costs the data layer alone: the picker's statement run once, every row
// fetched, no dialog. An opening cannot take less than this.
double fetchCpu(bool multiple)
{
    TF_PesquisaGlobal7Report parameters;
    setParameters(parameters, multiple);
    platform::db::Query query(Global_Library->DBXConnection);
    query.setSql({QStringLiteral("SELECT T.*  FROM ("), parameters.parametrosPesquisa.Sql, QStringLiteral(") T ")});
    const double cpu = cpuNow();
    const int rows = int(query.run().rows.size());
    const double spent = cpuNow() - cpu;
    return rows > 0 ? spent : 0;
}

// Child process: the first opening of the dialog in this process, then `reopens` reopenings, then
// one read of the rows by the data layer alone.
int measure(const QString &folder, bool multiple, int reopens)
{
    connect(folder);
    {
        TF_PesquisaGlobal7Report dialog;
        dialog.resize(800, 500);
        const Timing first = openOnce(dialog, multiple);
        std::printf("first_wall=%.4f\nfirst_cpu=%.4f\nrows=%d\n", first.wall, first.cpu, first.rows);
        QStringList walls, cpus;
        for (int i = 0; i < reopens; ++i) {
            const Timing again = openOnce(dialog, multiple);
            walls << QString::number(again.wall, 'f', 4);
            cpus << QString::number(again.cpu, 'f', 4);
        }
        std::printf("reopen_wall=%s\nreopen_cpu=%s\n", qPrintable(walls.join(',')), qPrintable(cpus.join(',')));
    }
    std::printf("fetch_cpu=%.4f\n", fetchCpu(multiple));
    delete Global_Library;
    Global_Library = nullptr;
    return 0;
}

QList<double> numbers(const QString &list)
{
    QList<double> values;
    for (const QString &v : list.split(',', Qt::SkipEmptyParts)) values << v.toDouble();
    return values;
}

const char *verdict(bool ok) { return g_smoke ? "não julgada" : ok ? "ok" : "ACIMA DA META"; }

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCommandLineParser parser;
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("1.000 linhas, uma vez, sem julgar os números."));
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Linhas da pesquisa."), QStringLiteral("N"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Processos por forma."), QStringLiteral("N"));
    const QCommandLineOption measureOption(QStringLiteral("measure"), QStringLiteral("(interno)"), QStringLiteral("FOLDER"));
    const QCommandLineOption multipleOption(QStringLiteral("multiple"), QStringLiteral("(interno)"));
    const QCommandLineOption reopensOption(QStringLiteral("reopens"), QStringLiteral("(interno)"), QStringLiteral("N"));
    parser.addOptions({smoke, rowsOption, runsOption, measureOption, multipleOption, reopensOption});
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(measureOption))
        return measure(parser.value(measureOption), parser.isSet(multipleOption), parser.value(reopensOption).toInt());

    g_smoke = parser.isSet(smoke);
    const int rows = parser.isSet(rowsOption) ? parser.value(rowsOption).toInt() : g_smoke ? 1000 : 100000;
    const int runs = parser.isSet(runsOption) ? parser.value(runsOption).toInt() : g_smoke ? 1 : 5;
    const int reopens = g_smoke ? 1 : 3;
    QTemporaryDir dir;
    createErp(dir.path(), rows);

    std::printf("Diálogo de seleção múltipla sobre %d linhas do banco embutido: de Open() até a primeira listagem pintada.\n", rows);
    std::printf("Tempos: CPU do processo, mediana de %d processos [menor–maior] (relógio entre parênteses: a máquina é compartilhada).\n", runs);
    bool allOk = true;
    for (const bool multiple : {true, false}) {
        QList<double> firstCpu, firstWall, reopenCpu, reopenWall, fetch;
        int shown = 0;
        for (int r = 0; r < runs; ++r) {
            QStringList arguments{QStringLiteral("--measure"), dir.path(), QStringLiteral("--reopens"), QString::number(reopens)};
            if (multiple) arguments << QStringLiteral("--multiple");
            const auto values = runChild(arguments);
            firstCpu << values.value("first_cpu").toDouble();
            firstWall << values.value("first_wall").toDouble();
            reopenCpu << numbers(values.value("reopen_cpu"));
            reopenWall << numbers(values.value("reopen_wall"));
            fetch << values.value("fetch_cpu").toDouble();
            shown = values.value("rows").toInt();
        }
        const Spread fc = spreadOf(firstCpu), fw = spreadOf(firstWall), rc = spreadOf(reopenCpu), rw = spreadOf(reopenWall);
        std::printf("\n%s (%d linhas listadas)\n",
                    multiple ? "Seleção múltipla: SEL, 4 colunas e ATIVO" : "Seleção simples: 5 colunas", shown);
        std::printf("  1ª abertura   %.3f s [%.3f–%.3f]  (%.3f s)   meta < 0,3 s: %s\n", fc.median, fc.low, fc.high,
                    fw.median, verdict(fc.median < 0.3));
        std::printf("  reabertura    %.3f s [%.3f–%.3f]  (%.3f s)   meta < 0,3 s: %s\n", rc.median, rc.low, rc.high,
                    rw.median, verdict(rc.median < 0.3));
        const Spread data = spreadOf(fetch);
        std::printf("  só ler as linhas na camada de dados (sem o diálogo)  %.3f s [%.3f–%.3f]\n", data.median, data.low,
                    data.high);
        allOk = allOk && fc.median < 0.3 && rc.median < 0.3;
    }
    if (anyChildFailed()) return 1;
    if (!g_smoke) std::printf("%s\n", allOk ? "Todas as metas atendidas." : "Há metas não atendidas.");
    return 0;
}
