// Benchmark of the report engine on the R20 report (its real layout, over in-memory data sets of a day
// of the demo plant, about two pages per production order) at 100 and 1,000 pages:
//  - generation plus PDF, against the floor (painting the already generated pages onto a QPdfWriter);
//  - PDF bytes per page; peak memory and how much of it the page model explains;
//  - time until the viewer has painted the first page.
// Each measurement runs in a child process of its own, so peak memory is that of one report.
// --smoke runs every measurement once on a small report and judges no figure; a measurement that
// fails (a child that crashes or exits non-zero) makes the program exit non-zero, with or without it.
#include "reports/r20/R20LayoutFixture.h"

#include "platform/report/PdfDevice.h"
#include "platform/report/Viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace platform::report;

namespace {

// Pages are about two per production order.
int ordersFor(int pages) { return std::max(1, pages / 2); }

// The R20 layout over a day of the demo plant with that many orders.
struct SampleReport {
    explicit SampleReport(int orders) { r20test::fillSamplePlant(run, orders); }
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

// Bytes held by the page model: items, their texts, fonts and pictures.
qint64 modelBytes(const Document &doc)
{
    qint64 bytes = 0;
    for (const Page &page : doc.pages) {
        bytes += sizeof(Page) + page.items.capacity() * qint64(sizeof(PageItem));
        for (const PageItem &item : page.items)
            if (!item.text.isEmpty()) bytes += 16 + item.text.capacity() * 2;
    }
    for (const QImage &image : doc.images) bytes += image.sizeInBytes();
    return bytes;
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

// Generation + PDF against painting alone, and memory. Prints key=value lines.
int measurePdf(int pages)
{
    QTemporaryDir dir;
    {   // warm up fonts and image plugins, which every process pays once
        SampleReport warm(1);
        PdfDevice pdf(dir.filePath("warm.pdf"));
        warm.report.generate(pdf);
    }
    SampleReport r(ordersFor(pages));
    const qint64 rssBefore = statusKb("VmRSS:");

    double generateAndPdf = 1e9, floor = 1e9, layoutOnly = 1e9;
    double generateAndPdfCpu = 1e9, floorCpu = 1e9, layoutOnlyCpu = 1e9, firstGenerationCpu = 0;
    const QString genPath = dir.filePath("gen.pdf"), floorPath = dir.filePath("floor.pdf");
    // Each measured twice, the best kept; the second run of each finds the memory of the first.
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuNow();
        {
            PdfDevice pdf(genPath);
            r.report.generate(pdf);
        }
        generateAndPdf = std::min(generateAndPdf, seconds(t));
        generateAndPdfCpu = std::min(generateAndPdfCpu, cpuNow() - cpu);
        if (round == 0) firstGenerationCpu = cpuNow() - cpu;
    }
    const qint64 peakAfterGeneration = statusKb("VmHWM:");
    auto generated = r.report.document();
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuNow();
        {
            PdfDevice painted(floorPath);
            writeDocument(*generated, painted);
        }
        floor = std::min(floor, seconds(t));
        floorCpu = std::min(floorCpu, cpuNow() - cpu);
    }
    generated.reset();
    {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuNow();
        NullDevice none;
        r.report.generate(none);
        layoutOnly = seconds(t);
        layoutOnlyCpu = cpuNow() - cpu;
    }
    auto doc = r.report.document();
    const qint64 pdfBytes = QFileInfo(genPath).size();
    std::printf("pages=%d\ngen_pdf_s=%.3f\nfloor_s=%.3f\nlayout_s=%.3f\ngen_pdf_cpu=%.3f\nfloor_cpu=%.3f\n"
                "layout_cpu=%.3f\nfirst_gen_pdf_cpu=%.3f\npdf_bytes=%lld\nrss_before_kb=%lld\npeak_kb=%lld\nmodel_kb=%lld\n",
                doc->pageCount(), generateAndPdf, floor, layoutOnly, generateAndPdfCpu, floorCpu, layoutOnlyCpu,
                firstGenerationCpu,
                pdfBytes, rssBefore, peakAfterGeneration, modelBytes(*doc) / 1024);
    return 0;
}

// Time from the start of generation until the viewer has painted the first page.
int measureViewer(int pages)
{
    {
        SampleReport warm(1);
        NullDevice none;
        warm.report.generate(none);
    }
    SampleReport r(ordersFor(pages));
    Viewer viewer;
    viewer.resize(1200, 900);
    viewer.setReport(&r.report);
    viewer.show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    double firstPage = -1;
    QObject::connect(&viewer, &Viewer::pagePainted, &viewer, [&](int) {
        if (firstPage < 0) firstPage = seconds(t);
    });
    t.start();
    viewer.generate();
    const double total = seconds(t);
    std::printf("pages=%d\nfirst_page_s=%.3f\nviewer_total_s=%.3f\n", viewer.pageCount(), firstPage, total);
    return 0;
}

// One step alone, to look at under a profiler: "generate" (layout and PDF), "paint" (PDF from pages
// already generated) or "layout" (generation without output).
int profile(const QString &step, int pages)
{
    QTemporaryDir dir;
    SampleReport r(ordersFor(pages));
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

bool g_childFailed = false;
bool g_smoke = false;

QMap<QString, QString> child(const QString &mode, int pages)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {mode, QString::number(pages)});
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "bench_report: a medição %s de %d páginas falhou (%s)\n", qPrintable(mode), pages,
                     qPrintable(process.exitStatus() == QProcess::NormalExit ? QStringLiteral("código %1").arg(process.exitCode())
                                                                             : process.errorString()));
        g_childFailed = true;
    }
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

const char *verdict(bool ok) { return g_smoke ? "não julgada" : ok ? "ok" : "ACIMA DA META"; }

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));  // the plant's number format
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "--pdf") return measurePdf(args[2].toInt());
    if (args.size() == 3 && args[1] == "--viewer") return measureViewer(args[2].toInt());
    if (args.size() == 4 && args[1] == "--profile") return profile(args[2], args[3].toInt());
    if ((args.size() == 4 || args.size() == 5) && args[1] == "--write") {  // a PDF to look at
        SampleReport r(ordersFor(args[2].toInt()));
        r.run.inputs.totalizarPorHabilitacao = args.size() == 5 && args[4] == "habilitacao";
        PdfDevice pdf(args[3]);
        r.report.generate(pdf);
        std::printf("%d páginas em %s\n", r.report.document()->pageCount(), qPrintable(args[3]));
        return 0;
    }

    g_smoke = args.contains(QStringLiteral("--smoke"));
    const QList<int> sizes = g_smoke ? QList<int>{4} : QList<int>{100, 1000};
    std::printf("Relatório R20 (leiaute real) sobre um dia da planta de demonstração em memória, ~2 páginas por OP\n");
    std::printf("Tempos: CPU do processo, o melhor de duas vezes (relógio entre parênteses: a máquina é compartilhada).\n");
    qint64 peak100 = 0, model100 = 0;
    bool allOk = true;
    for (int pages : sizes) {
        const auto pdf = child("--pdf", pages);
        const auto view = child("--viewer", pages);
        const auto v = [&](const char *key) { return pdf.value(QString::fromLatin1(key)).toDouble(); };
        const int realPages = pdf.value("pages").toInt();
        const double ratio = v("floor_cpu") > 0 ? v("gen_pdf_cpu") / v("floor_cpu") : 0;
        const double wallRatio = v("floor_s") > 0 ? v("gen_pdf_s") / v("floor_s") : 0;
        const double kbPerPage = realPages ? v("pdf_bytes") / 1024 / realPages : 0;
        const double peakMb = v("peak_kb") / 1024;
        const double growthMb = (v("peak_kb") - v("rss_before_kb")) / 1024;
        const double modelMb = v("model_kb") / 1024;
        const double first = view.value("first_page_s").toDouble();
        std::printf("\n%d páginas\n", realPages);
        std::printf("  geração + PDF      %7.2f s  (%6.2f s)   a 1ª vez no processo: %.2f s\n", v("gen_pdf_cpu"),
                    v("gen_pdf_s"), v("first_gen_pdf_cpu"));
        std::printf("  piso: só pintar   %7.2f s  (%6.2f s)\n", v("floor_cpu"), v("floor_s"));
        std::printf("  razão              %7.2f    (%6.2f)    meta <= 1,30: %s\n", ratio, wallRatio, verdict(ratio <= 1.3));
        std::printf("  só o leiaute       %7.2f s  (%6.2f s)\n", v("layout_cpu"), v("layout_s"));
        std::printf("  PDF                %7.2f KB por página   meta <= 8 KB: %s\n", kbPerPage, verdict(kbPerPage <= 8));
        std::printf("  memória: pico %.1f MB (meta < 300 MB: %s); cresceu %.1f MB na geração; modelo de páginas %.1f MB\n",
                    peakMb, verdict(peakMb < 300), growthMb, modelMb);
        std::printf("  1ª página no visualizador %.3f s (relógio; meta < 0,3 s: %s); geração completa na tela %.2f s\n",
                    first, verdict(first >= 0 && first < 0.3), view.value("viewer_total_s").toDouble());
        allOk = allOk && ratio <= 1.3 && kbPerPage <= 8 && peakMb < 300 && first >= 0 && first < 0.3;
        if (pages == sizes.first()) {
            peak100 = pdf.value("peak_kb").toLongLong();
            model100 = pdf.value("model_kb").toLongLong();
        } else {
            std::printf("  de 100 para 1000 páginas: pico +%.1f MB; modelo de páginas +%.1f MB (o pico inclui os dados de entrada)\n",
                        (pdf.value("peak_kb").toLongLong() - peak100) / 1024.0,
                        (pdf.value("model_kb").toLongLong() - model100) / 1024.0);
        }
    }
    if (g_childFailed) return 1;
    if (!g_smoke) std::printf("%s\n", allOk ? "Todas as metas atendidas." : "Há metas não atendidas.");
    return 0;
}
