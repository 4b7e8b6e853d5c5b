// Benchmark of finding a text in the R20 report of 10,000 pages (the real layout over in-memory data
// of the demo plant's shape): the time from the clerk's Enter until the preview shows the first match,
// marked, for texts found on every page, on a few pages and on none (every page is searched then),
// and the time the search index adds to laying the pages out. Goal: each search under one second.
//   bench_find [--smoke] [--pages N] [--runs N]
// --smoke: a report of 4 pages, one run, no figure judged: it only shows that the program works.
#include "ChildMeasure.h"
#include "reports/r20/R20LayoutFixture.h"

#include "platform/report/TextSearch.h"
#include "platform/report/ui/Viewer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace platform::report;

namespace {

class NullDevice : public Device {
public:
    void addPage(const Document &, int) override {}
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCommandLineParser parser;
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("Um relatório de 4 páginas, uma vez, sem julgar os números."));
    const QCommandLineOption pagesOption(QStringLiteral("pages"), QStringLiteral("Páginas do relatório (10000)."), QStringLiteral("N"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Buscas de cada texto (5)."), QStringLiteral("N"));
    parser.addOptions({smoke, pagesOption, runsOption});
    parser.addHelpOption();
    parser.process(app);
    const bool isSmoke = parser.isSet(smoke);
    const int pages = isSmoke ? 4 : parser.isSet(pagesOption) ? std::max(2, parser.value(pagesOption).toInt()) : 10000;
    const int runs = isSmoke ? 1 : parser.isSet(runsOption) ? std::max(1, parser.value(runsOption).toInt()) : 5;

    r20test::R20MemoryRun run;
    r20test::fillSamplePlant(run, std::max(1, pages / 2));  // about two pages an order
    NullDevice device;
    QElapsedTimer clock;
    clock.start();
    run.report().generate(device);
    const double generation = clock.nsecsElapsed() / 1e9;
    const std::shared_ptr<const Document> doc = run.report().document();
    // What the index costs while the pages are laid out: the same pages indexed again on their own,
    // less reading them back from the page store.
    clock.restart();
    for (int p = 0; p < doc->pageCount(); ++p) (void)doc->page(p);
    const double reading = clock.nsecsElapsed() / 1e9;
    TextIndex again;
    clock.restart();
    for (int p = 0; p < doc->pageCount(); ++p) again.addPage(doc->page(p));
    const double indexing = std::max(0.0, clock.nsecsElapsed() / 1e9 - reading);
    std::printf("Relatório R20 de %d páginas (%lld entradas no índice das O.P.), gerado em %.2f s; índice de busca: %.2f s "
                "dessas páginas (%.1f%%), %.1f MB na memória\n",
                doc->pageCount(), qlonglong(doc->outline.size()), generation, indexing,
                generation > 0 ? 100 * indexing / generation : 0.0, doc->textIndex().bytes() / 1048576.0);

    Viewer viewer;
    viewer.resize(1000, 800);
    viewer.setDocument(doc);
    viewer.show();
    const QString lastOrder = QStringLiteral("O.P. ") + run.cds_Relatorio.valueAt(run.cds_Relatorio.recordCount() - 1,
                                                                                   run.cds_Relatorio.fieldIndex("OP")).toString();
    struct Case {
        const char *what;
        QString text;
    };
    const QList<Case> cases = {
        {"em todas as páginas", QStringLiteral("r20demo")},
        {"um produto, sem acento", QStringLiteral("coxao mole")},
        {"o número da última O.P.", lastOrder.mid(5)},
        {"um lote que não existe", QStringLiteral("2345-151226")},
    };
    bool ok = true;
    for (const Case &c : cases) {
        QList<double> times;
        int found = 0;
        for (int r = 0; r < runs; ++r) {
            viewer.firstPage();
            clock.restart();
            viewer.find(c.text);
            QCoreApplication::processEvents();  // the page shown with its marks
            times.append(clock.nsecsElapsed() / 1e9);
            found = viewer.matchCount();
            viewer.clearFind();
        }
        const double t = spreadOf(times).median;
        const bool within = t < 1.0;
        ok = ok && within;
        std::printf("  busca \"%s\" (%s): %d ocorrência(s), %.3f s (mediana de %d; meta < 1 s: %s)\n",
                    qPrintable(c.text), c.what, found, t, runs, isSmoke ? "não julgada" : within ? "ok" : "ACIMA DA META");
    }
    if (!isSmoke) std::printf("%s\n", ok ? "Todas as metas atendidas." : "Há metas não atendidas.");
    return 0;
}
