// Benchmark of the report engine on the R20 report (its real layout over in-memory data sets of the
// demo plant's shape) at 100, 1,000 and 10,000 pages (a day's shape, about two pages per production
// order) and over a year (7,178 orders of a year of production, about one page each):
//  - generation plus PDF, the first run in a process and the best of two, against the floor (painting
//    the already generated pages onto a QPdfWriter, less reading them back from the page store);
//  - PDF bytes per page; peak memory while generating and writing the PDF, and in the preview;
//  - time until the viewer has painted the first page, and a page turn in the preview afterwards.
// Each measurement runs in a child process of its own (several of them, medians with the spread), so
// that a first run is a first run and peak memory is that of one report.
//   bench_report [--smoke] [--runs N] [--only 100|1000|10000|ano]
//   bench_report --profile generate|paint|layout SIZE     one step alone, for a profiler
//   bench_report --write SIZE FILE.pdf [habilitacao]      a PDF to look at
// --smoke: one run of each measurement on a 4-page report, no figure judged; a child that fails makes
// the program exit non-zero.
#include "ChildMeasure.h"
#include "reports/r20/R20LayoutFixture.h"

#include "platform/report/PageStore.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/ui/PageView.h"
#include "platform/report/ui/Viewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace platform::report;

namespace {

constexpr int kYearOrders = 7178;  // the production orders of the 365-day sample ERP

// A year of production: orders over 365 days, 20 a day, each with the domestic market and one other
// market of the demo plant (about one page an order), and its entries.
void fillYear(r20test::R20MemoryRun &run, int orders)
{
    struct Market {
        const char *habilitacao;
        QStringList destinos;
        bool usLots;
    };
    const QList<Market> others = {
        {"UNIÃO EUROPÉIA", {QStringLiteral("ITÁLIA"), QStringLiteral("PAÍSES BAIXOS")}, false},
        {"CHINA", {QStringLiteral("CHINA"), QStringLiteral("HONG KONG")}, false},
        {"CHILE", {QStringLiteral("CHILE")}, false},
        {"ESTADOS UNIDOS", {QStringLiteral("ESTADOS UNIDOS")}, true},
        {"LISTA GERAL", {QStringLiteral("ARÁBIA SAUDITA"), QStringLiteral("EMIRADOS ÁRABES UNIDOS")}, false},
    };
    const QStringList products = {QStringLiteral("PICANHA BOVINA RESFRIADA"), QStringLiteral("FILÉ MIGNON BOVINO RESFRIADO"),
                                  QStringLiteral("CONTRAFILÉ BOVINO RESFRIADO"), QStringLiteral("ALCATRA BOVINA RESFRIADA"),
                                  QStringLiteral("COXÃO MOLE BOVINO CONGELADO"), QStringLiteral("PATINHO BOVINO CONGELADO"),
                                  QStringLiteral("APARAS BOVINAS 80/20 CONGELADAS")};
    const QStringList pieces = {QStringLiteral("TRASEIRO SERROTE"), QStringLiteral("PONTA DE AGULHA"), QStringLiteral("DIANTEIRO")};
    const QString sif = QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE - MS");
    const QDate firstDay(2023, 3, 7);
    QRandomGenerator random(20240305);
    QList<r20test::Saida> saidas;
    for (int o = 0; o < orders; ++o) {
        const qint64 op = 100001 + o;
        const QDate day = firstDay.addDays(o / 20);
        auto addLines = [&](const QString &habilitacao, const QString &destino, const QString &lote, int lines) {
            QList<r20test::Saida> block;
            for (int l = 0; l < lines; ++l) {
                r20test::Saida s;
                s.op = op;
                s.habilitacao = habilitacao;
                s.destino = destino;
                s.lote = lote;
                const int p = random.bounded(int(products.size()));
                s.codigoProduto = 2001 + p;
                s.descricaoProduto = products[p];
                s.conservacao = s.descricaoProduto.endsWith(QLatin1String("DAS")) || s.descricaoProduto.endsWith(QLatin1String("DO"))
                                    ? QStringLiteral("CONGELADO") : QStringLiteral("RESFRIADO");
                s.volume = 1 + random.bounded(24);
                s.peso = std::round(s.volume * (18 + random.bounded(10.0)) * 1000) / 1000;
                s.quantidade = double(s.volume * (4 + random.bounded(9)));
                s.codigoRastreabilidade = QStringLiteral("1234-%1").arg(day.toString(QStringLiteral("ddMMyy")));
                s.dataProducao = day;
                s.sif = sif;
                block.append(s);
            }
            std::stable_sort(block.begin(), block.end(), [](const auto &a, const auto &b) { return a.codigoProduto < b.codigoProduto; });
            saidas.append(block);
        };
        addLines(QStringLiteral("MI"), QStringLiteral("MERCADO INTERNO"), {}, 2 + random.bounded(4));
        const Market &market = others[random.bounded(int(others.size()))];
        for (const QString &destino : market.destinos) {
            const int lots = market.usLots ? 2 + random.bounded(2) : 1;
            for (int lot = 0; lot < lots; ++lot)
                addLines(QString::fromUtf8(market.habilitacao), destino,
                         market.usLots ? QStringLiteral("%1%2").arg(day.toString(QStringLiteral("ddMMyy"))).arg(lot + 1, 4, 10, QLatin1Char('0')) : QString(),
                         market.usLots ? 1 + random.bounded(2) : 2 + random.bounded(3));
        }
        QList<r20test::Entrada> entries;
        const int count = 3 + random.bounded(4);
        for (int e = 0; e < count; ++e) {
            r20test::Entrada entry;
            entry.descricao = pieces[random.bounded(int(pieces.size()))];
            entry.dataAbate = day.addDays(-1 - random.bounded(2));
            entry.dataProducao = day;
            entry.rastreabilidade = QStringLiteral("1234-") + entry.dataAbate.toString(QStringLiteral("ddMMyy"));
            entry.certificado = QStringLiteral("CSI-%1").arg(op, 7, 10, QLatin1Char('0'));
            entry.total = 1 + random.bounded(140);
            entry.peso = std::round(entry.total * (60 + random.bounded(10.0)) * 1000) / 1000;
            entries.append(entry);
        }
        std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.descricao < b.descricao; });
        run.entradas.insert(op, entries);
        run.entradasPorHabilitacao.insert(op, entries);
    }
    run.setSaidas(saidas);
    run.impressos.linhaProducao = QStringLiteral("<Todas>");
    run.impressos.filtros.filtrarDataProducao = false;  // a year without dates: every order of the history
    run.impressos.lblOrdemProducao = QStringLiteral("<Todas>");
    run.impressos.lblDestinos = QStringLiteral("<Todos>");
    run.impressos.filtros.quebraLoteEua = true;
    run.impressos.imprimiDataEmissao = true;
}

// "ano": the year; otherwise a number of pages of a day's shape (about two pages per order).
struct SampleReport {
    explicit SampleReport(const QString &size)
    {
        if (size == QLatin1String("ano")) fillYear(run, kYearOrders);
        else r20test::fillSamplePlant(run, std::max(1, size.toInt() / 2));
    }
    r20test::R20MemoryRun run;
    Report &report = run.report();
};

qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// From here on VmHWM is the peak of what follows (the data sets already in memory included).
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

class NullDevice : public Device {
public:
    void addPage(const Document &, int) override {}
};

double seconds(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

// CPU time of this process: on a machine shared with other work, wall time also counts the time the
// process waited for a core; the goals are checked on CPU time, and both are printed.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Fonts and image plugins, which every process pays once whatever it prints.
void warmUp(Device &device)
{
    SampleReport warm(QStringLiteral("2"));
    warm.report.generate(device);
}

// Generation + PDF (first run and second) against painting alone, and memory. Prints key=value lines.
int measurePdf(const QString &size)
{
    QTemporaryDir dir;
    {
        PdfDevice pdf(dir.filePath("warm.pdf"));
        warmUp(pdf);
    }
    SampleReport r(size);
    const qint64 rssBefore = statusKb("VmRSS:");
    resetPeak();
    const QString genPath = dir.filePath("gen.pdf"), floorPath = dir.filePath("floor.pdf");
    double cpu[2] = {0, 0}, wall[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {  // the second run finds the memory of the first
        QElapsedTimer t;
        t.start();
        const double start = cpuNow();
        {
            PdfDevice pdf(genPath);
            r.report.generate(pdf);
        }
        cpu[round] = cpuNow() - start;
        wall[round] = seconds(t);
    }
    const qint64 peak = statusKb("VmHWM:");
    const qint64 pdfBytes = QFileInfo(genPath).size();
    auto generated = r.report.document();
    // Reading every page back from the page store: part of the floor below, not of painting.
    double readBack = 0;
    {
        const double start = cpuNow();
        qint64 items = 0;
        for (int p = 0; p < generated->pageCount(); ++p) items += generated->page(p).items.size();
        readBack = cpuNow() - start;
        if (items == 0) return 1;
    }
    double floorCpu = 1e9, floorWall = 1e9;
    for (int round = 0; round < (generated->pageCount() > 2000 ? 1 : 2); ++round) {
        QElapsedTimer t;
        t.start();
        const double start = cpuNow();
        {
            PdfDevice painted(floorPath);
            writeDocument(*generated, painted);
        }
        floorCpu = std::min(floorCpu, cpuNow() - start);
        floorWall = std::min(floorWall, seconds(t));
    }
    const int pages = generated->pageCount();
    const int resident = generated->pageStore().residentCount();
    const qint64 storeBytes = generated->pageStore().fileSize();
    generated.reset();
    double layoutCpu = 0;
    {
        const double start = cpuNow();
        NullDevice none;
        r.report.generate(none);
        layoutCpu = cpuNow() - start;
    }
    std::printf("pages=%d\nfirst_cpu=%.3f\nsecond_cpu=%.3f\nfirst_wall=%.3f\nsecond_wall=%.3f\nfloor_cpu=%.3f\n"
                "floor_wall=%.3f\nreadback_cpu=%.3f\nlayout_cpu=%.3f\npdf_bytes=%lld\nrss_before_kb=%lld\npeak_kb=%lld\n"
                "resident_pages=%d\nstore_kb=%lld\n",
                pages, cpu[0], cpu[1], wall[0], wall[1], floorCpu, floorWall, readBack, layoutCpu, pdfBytes, rssBefore,
                peak, resident, storeBytes / 1024);
    return 0;
}

// Time from the start of generation until the viewer has painted the first page; the preview's peak
// memory; then page turns in the finished preview (go to a page and paint it), in CPU time.
int measureViewer(const QString &size)
{
    {
        NullDevice none;
        warmUp(none);
    }
    SampleReport r(size);
    Viewer viewer;
    viewer.resize(1200, 900);
    viewer.setReport(&r.report);
    viewer.show();
    QCoreApplication::processEvents();
    resetPeak();
    QElapsedTimer t;
    double firstPage = -1;
    QObject::connect(&viewer, &Viewer::pagePainted, &viewer, [&](int) {
        if (firstPage < 0) firstPage = seconds(t);
    });
    t.start();
    viewer.generate();
    const double total = seconds(t);
    QCoreApplication::processEvents();
    // Page turns: the last page, the first, then pages all over the report, as a user pages.
    const int pages = viewer.pageCount();
    QList<int> turns{pages, 1};
    QRandomGenerator random(7);
    for (int i = 0; i < 30; ++i) turns << 1 + random.bounded(pages);
    QList<double> costs;
    for (int page : turns) {
        const double start = cpuNow();
        viewer.gotoPage(page);
        viewer.pageView()->viewport()->repaint();
        costs << (cpuNow() - start) * 1000;
    }
    std::sort(costs.begin(), costs.end());
    std::printf("pages=%d\nfirst_page_s=%.3f\nviewer_total_s=%.3f\npreview_peak_kb=%lld\npage_turn_ms=%.2f\npage_turn_max_ms=%.2f\n",
                pages, firstPage, total, statusKb("VmHWM:"), costs[costs.size() / 2], costs.last());
    return 0;
}

// One step alone, to look at under a profiler: "generate" (layout and PDF), "paint" (PDF from pages
// already generated) or "layout" (generation without output).
int profile(const QString &step, const QString &size)
{
    QTemporaryDir dir;
    SampleReport r(size);
    NullDevice none;
    if (step == "paint") r.report.generate(none);
    QElapsedTimer t;
    t.start();
    const double cpu = cpuNow();
    {
        PdfDevice pdf(dir.filePath("profile.pdf"));
        if (step == "paint") writeDocument(*r.report.document(), pdf);
        else if (step == "layout") r.report.generate(none);
        else r.report.generate(pdf);
    }
    std::printf("%s: %.3f s CPU, %.3f s, %d pages, PDF %lld bytes\n", qPrintable(step), cpuNow() - cpu, seconds(t),
                r.report.document()->pageCount(), QFileInfo(dir.filePath("profile.pdf")).size());
    return 0;
}

bool g_smoke = false;

QMap<QString, QString> child(const QString &mode, const QString &size) { return runChild({mode, size}); }

Spread figure(const QList<QMap<QString, QString>> &runs, const std::function<double(const QMap<QString, QString> &)> &of)
{
    QList<double> values;
    for (const auto &run : runs) values << of(run);
    return spreadOf(values);
}

double value(const QMap<QString, QString> &run, const char *key) { return run.value(QString::fromLatin1(key)).toDouble(); }

const char *verdict(bool ok) { return g_smoke ? "não julgada" : ok ? "ok" : "ACIMA DA META"; }

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));  // the plant's number format
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--pdf") return measurePdf(args[2]);
    if (args.size() == 3 && args[1] == "--viewer") return measureViewer(args[2]);
    if (args.size() == 4 && args[1] == "--profile") return profile(args[2], args[3]);
    if ((args.size() == 4 || args.size() == 5) && args[1] == "--write") {  // a PDF to look at
        SampleReport r(args[2]);
        r.run.impressos.filtros.totalizarPorHabilitacao = args.size() == 5 && args[4] == "habilitacao";
        PdfDevice pdf(args[3]);
        r.report.generate(pdf);
        std::printf("%d páginas em %s\n", r.report.document()->pageCount(), qPrintable(args[3]));
        return 0;
    }

    QCommandLineParser parser;
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("Um relatório de 4 páginas, uma vez, sem julgar os números."));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Processos por medição (3)."), QStringLiteral("N"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Só um tamanho: 100, 1000, 10000 ou ano."), QStringLiteral("TAMANHO"));
    parser.addOptions({smoke, runsOption, only});
    parser.addHelpOption();
    parser.process(app);
    g_smoke = parser.isSet(smoke);
    const int runs = g_smoke ? 1 : parser.isSet(runsOption) ? std::max(1, parser.value(runsOption).toInt()) : 3;
    QStringList sizes = g_smoke ? QStringList{"4"} : QStringList{"100", "1000", "10000", "ano"};
    if (parser.isSet(only)) sizes = {parser.value(only)};

    std::printf("Relatório R20 (leiaute real) sobre dados em memória da planta de demonstração: um dia (~2 páginas por OP)\n"
                "em 100, 1.000 e 10.000 páginas, e um ano de produção sem datas (%d OPs, ~1 página por OP).\n", kYearOrders);
    std::printf("Tempos: CPU do processo, mediana de %d processos [menor–maior] (relógio entre parênteses: a máquina é compartilhada).\n", runs);
    bool allOk = true;
    for (const QString &size : sizes) {
        QList<QMap<QString, QString>> pdf, view;
        for (int i = 0; i < runs; ++i) {
            pdf << child("--pdf", size);
            view << child("--viewer", size);
        }
        const auto floorNet = [](const QMap<QString, QString> &v) { return value(v, "floor_cpu") - value(v, "readback_cpu"); };
        const Spread pages = figure(pdf, [](const auto &v) { return value(v, "pages"); });
        const Spread first = figure(pdf, [](const auto &v) { return value(v, "first_cpu"); });
        const Spread firstWall = figure(pdf, [](const auto &v) { return value(v, "first_wall"); });
        const Spread best = figure(pdf, [](const auto &v) { return std::min(value(v, "first_cpu"), value(v, "second_cpu")); });
        const Spread floor = figure(pdf, floorNet);
        const Spread readBack = figure(pdf, [](const auto &v) { return value(v, "readback_cpu"); });
        const Spread firstRatio = figure(pdf, [&](const auto &v) { return floorNet(v) > 0 ? value(v, "first_cpu") / floorNet(v) : 0; });
        const Spread bestRatio = figure(pdf, [&](const auto &v) {
            return floorNet(v) > 0 ? std::min(value(v, "first_cpu"), value(v, "second_cpu")) / floorNet(v) : 0;
        });
        const Spread layout = figure(pdf, [](const auto &v) { return value(v, "layout_cpu"); });
        const Spread kbPerPage = figure(pdf, [](const auto &v) { return value(v, "pages") > 0 ? value(v, "pdf_bytes") / 1024 / value(v, "pages") : 0; });
        const Spread peakPdf = figure(pdf, [](const auto &v) { return value(v, "peak_kb") / 1024; });
        const Spread dataMb = figure(pdf, [](const auto &v) { return value(v, "rss_before_kb") / 1024; });
        const Spread storeMb = figure(pdf, [](const auto &v) { return value(v, "store_kb") / 1024; });
        const Spread firstPage = figure(view, [](const auto &v) { return value(v, "first_page_s"); });
        const Spread viewerTotal = figure(view, [](const auto &v) { return value(v, "viewer_total_s"); });
        const Spread peakPreview = figure(view, [](const auto &v) { return value(v, "preview_peak_kb") / 1024; });
        const Spread turn = figure(view, [](const auto &v) { return value(v, "page_turn_ms"); });
        const Spread turnMax = figure(view, [](const auto &v) { return value(v, "page_turn_max_ms"); });

        std::printf("\n%s: %.0f páginas\n", size == "ano" ? "Um ano" : "Um dia", pages.median);
        std::printf("  geração + PDF, 1ª vez no processo  %s s  (%.2f s)\n", qPrintable(first.text("%.2f")), firstWall.median);
        std::printf("  geração + PDF, melhor de duas      %s s\n", qPrintable(best.text("%.2f")));
        std::printf("  piso: só pintar                    %s s  (reler as páginas guardadas: %s s, descontado)\n",
                    qPrintable(floor.text("%.2f")), qPrintable(readBack.text("%.2f")));
        std::printf("  razão da 1ª vez                    %s   meta <= 1,30: %s\n", qPrintable(firstRatio.text("%.2f")),
                    verdict(firstRatio.median <= 1.3));
        std::printf("  razão da melhor de duas            %s\n", qPrintable(bestRatio.text("%.2f")));
        std::printf("  só o leiaute                       %s s\n", qPrintable(layout.text("%.2f")));
        std::printf("  PDF                                %s KB por página   meta <= 8 KB: %s\n", qPrintable(kbPerPage.text("%.2f")),
                    verdict(kbPerPage.median <= 8));
        std::printf("  memória gerando o PDF: pico %s MB (meta < 300 MB: %s); dados de entrada já carregados %s MB; "
                    "páginas no arquivo temporário %s MB\n",
                    qPrintable(peakPdf.text("%.1f")), verdict(peakPdf.median < 300), qPrintable(dataMb.text("%.1f")),
                    qPrintable(storeMb.text("%.1f")));
        std::printf("  memória na visualização: pico %s MB (meta < 300 MB: %s)\n", qPrintable(peakPreview.text("%.1f")),
                    verdict(peakPreview.median < 300));
        std::printf("  1ª página no visualizador %s s (relógio; meta < 0,3 s: %s); geração completa na tela %s s\n",
                    qPrintable(firstPage.text("%.3f")), verdict(firstPage.median >= 0 && firstPage.median < 0.3),
                    qPrintable(viewerTotal.text("%.2f")));
        std::printf("  virar a página na visualização: mediana %s ms, a mais lenta %s ms\n", qPrintable(turn.text("%.1f")),
                    qPrintable(turnMax.text("%.1f")));
        allOk = allOk && firstRatio.median <= 1.3 && kbPerPage.median <= 8 && peakPdf.median < 300 && peakPreview.median < 300
                && firstPage.median >= 0 && firstPage.median < 0.3;
        std::fflush(stdout);
    }
    if (anyChildFailed()) return 1;
    if (!g_smoke) std::printf("%s\n", allOk ? "Todas as metas atendidas." : "Há metas não atendidas.");
    return 0;
}
