// Benchmark of the R20 workbook (.xlsx): a month of the demo plant (every order of 31 days, 20 orders
// a day) written as the headless export writes it, in the two groupings of the entries. Reports the
// processor time of the run's data steps, of the entries queried again for each order, and of the
// rest of the workbook (walk, typing, writing, compression), the wall clock, the peak memory of the
// process while it exports, and the rows. Goal: a few seconds (under 5 s of processor time), within
// the report engine's memory goal (under 300 MB).
//   bench_xlsx [--smoke] [--data DIR] [--keep FILE]
// --smoke: 2 days of 2 small orders, each step once, no figure judged. The ERP is generated under DIR
// (default: beside the executable) and reused while this program and the generator's options are the
// same. Each export runs in a child process of its own (this program with --measure), so that its peak
// memory is that of an export, as a user's export runs.
#include "GeneratedErp.h"
#include "R20Session.h"
#include "erp/ConnectionText.h"
#include "erp/sample/SampleErp.h"
#include "platform/Formats.h"
#include "reports/r20/R20Cadastro.h"
#include "reports/r20/R20FiltrosPadrao.h"
#include "reports/r20/R20Relatorio.h"
#include "reports/r20/R20Layout.h"
#include "reports/r20/R20Planilha.h"
#include "reports/r20/R20Run.h"

#include <QGuiApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

constexpr int kRepetitions = 3;

erp::sample::SampleOptions plantOptions(const QString &folder, bool smoke)
{
    erp::sample::SampleOptions options;
    options.folder = folder;
    options.login = erp::readConnectionFile(QStringLiteral(R20_DEMO_CONNECTION_FILE));
    options.lastDay = QDate(2024, 3, 31);
    options.days = 31;  // the demo plant otherwise: 20 orders, 5,000 boxes and 4,000 weighings a day
    if (smoke) {
        options.days = 2;
        options.ordersPerDay = 2;
        options.lotsPerOrder = 20;
        options.weighingsPerOrder = 20;
    }
    return options;
}

QString preparedErp(const QString &dataDir, bool smoke)
{
    return generatedErp(plantOptions(
        QDir(dataDir).filePath(smoke ? QStringLiteral("xlsx-erp-smoke") : QStringLiteral("xlsx-erp-31d")), smoke));
}

// The peak resident memory of this process, in MB (VmHWM: of this program's image only, where
// getrusage would also count the parent's peak from before the child's exec).
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Time of the process on the processors (the machine is shared: the wall clock says more about the
// neighbours than about this program) and on the wall clock, in seconds.
struct Clock {
    QElapsedTimer wall;
    double cpuStart = cpu();
    Clock() { wall.start(); }
    static double cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + t.tv_nsec / 1e9;
    }
    double cpuElapsed() const { return cpu() - cpuStart; }
    double wallElapsed() const { return wall.nsecsElapsed() / 1e9; }
};

struct Timing {
    double dados = 0, entradas = 0, escrita = 0;  // processor time of each step
    double relogio = 0;                            // wall clock of the whole export
    double memoria = 0;
    r20::R20PlanilhaResumo resumo;
    qint64 bytes = 0;
    double total() const { return dados + entradas + escrita; }
};

// One export of the month, as the headless export does it: the filter value (the form's defaults, then
// the month and the grouping), its run, the report's workbook writer (the entries' re-queries timed
// apart).
Timing exportMonth(bool porHabilitacao, const QString &file, const QDate &first, const QDate &last)
{
    Timing t;
    r20::R20Filtros filtros = r20::filtrosPadrao(last);
    filtros.dataInicio = first;
    filtros.dataFim = last;
    filtros.totalizarPorHabilitacao = porHabilitacao;
    r20::R20Relatorio relatorio(filtros, QStringLiteral("<Todas>"), QStringLiteral("0"), r20::descricaoDoProduto(0));
    const auto reabre = relatorio.layout().reabreEntradas;
    relatorio.layout().reabreEntradas = [&] {
        const double start = Clock::cpu();
        reabre();
        t.entradas += Clock::cpu() - start;
    };
    const Clock whole;
    relatorio.run().prepara(filtros);
    t.dados = whole.cpuElapsed();
    const Clock writing;
    t.resumo = r20::gravaPlanilha(relatorio.layout(), file);
    t.escrita = writing.cpuElapsed() - t.entradas;
    t.relogio = whole.wallElapsed();
    t.memoria = peakMemoryMb();
    t.bytes = QFileInfo(file).size();
    return t;
}

// The measuring child: one export in a process of its own, as a user's export runs, so that its peak
// memory is its own. Prints its figures on one line.
int measure(const QString &folder, bool isSmoke, bool porHabilitacao, const QString &file)
{
    const erp::sample::SampleOptions plant = plantOptions(folder, isSmoke);
    openEmbeddedSession(folder, plant.login);
    const Timing t = exportMonth(porHabilitacao, file, plant.lastDay.addDays(1 - plant.days), plant.lastDay);
    closeEmbeddedSession();
    std::printf("%.4f %.4f %.4f %.4f %.1f %d %d %d %d %lld\n", t.dados, t.entradas, t.escrita, t.relogio, peakMemoryMb(),
                t.resumo.ordens, t.resumo.saidas, t.resumo.entradas, t.resumo.totais, qlonglong(t.bytes));
    return 0;
}

Timing runMeasure(const QString &folder, bool isSmoke, bool porHabilitacao, const QString &file)
{
    QProcess child;
    QStringList args{QStringLiteral("--measure"), folder, QStringLiteral("--file"), file};
    if (isSmoke) args << QStringLiteral("--smoke");
    if (porHabilitacao) args << QStringLiteral("--agrupar");
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("a medição falhou (código " + std::to_string(child.exitCode()) + ")");
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 10) throw std::runtime_error("a medição não deu seus números");
    Timing t;
    t.dados = f[0].toDouble();
    t.entradas = f[1].toDouble();
    t.escrita = f[2].toDouble();
    t.relogio = f[3].toDouble();
    t.memoria = f[4].toDouble();
    t.resumo = {f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8].toInt()};
    t.bytes = f[9].toLongLong();
    return t;
}

}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);  // the export makes no widget
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tempo e memória da planilha do R20 de um mês da fábrica de demonstração."));
    parser.addHelpOption();
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("Uma vez, num ERP mínimo, sem metas."));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Pasta do ERP gerado."), QStringLiteral("DIR"),
                                  QCoreApplication::applicationDirPath());
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("Guarda a planilha (agrupada por tipo de peça) neste arquivo."),
                                  QStringLiteral("FILE"));
    // Internal: the measuring child.
    const QCommandLineOption measureOption(QStringLiteral("measure"), QStringLiteral("(interno) Mede uma exportação."),
                                           QStringLiteral("ERP"));
    const QCommandLineOption fileOption(QStringLiteral("file"), QStringLiteral("(interno) Arquivo da medição."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption agrupar(QStringLiteral("agrupar"), QStringLiteral("(interno) Entradas por habilitação."));
    parser.addOptions({smoke, data, keep, measureOption, fileOption, agrupar});
    parser.process(app);
    const bool isSmoke = parser.isSet(smoke);
    platform::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));

    try {
        if (parser.isSet(measureOption))
            return measure(parser.value(measureOption), isSmoke, parser.isSet(agrupar), parser.value(fileOption));

        QTemporaryDir output;
        const erp::sample::SampleOptions plant = plantOptions(QString(), isSmoke);
        const QString folder = preparedErp(parser.value(data), isSmoke);
        const QDate first = plant.lastDay.addDays(1 - plant.days);
        QList<Timing> runs[2];
        for (int i = 0; i < (isSmoke ? 1 : kRepetitions); ++i)
            for (const bool porHabilitacao : {false, true}) {
                const QString file = parser.isSet(keep) && !porHabilitacao ? QFileInfo(parser.value(keep)).absoluteFilePath()
                                                                           : output.filePath(QStringLiteral("r20.xlsx"));
                runs[porHabilitacao ? 1 : 0] << runMeasure(folder, isSmoke, porHabilitacao, file);
            }

        std::printf("Planilha de %d dias (%s a %s), cada exportação num processo:\n", plant.days,
                    qUtf8Printable(first.toString(QStringLiteral("dd/MM/yyyy"))),
                    qUtf8Printable(plant.lastDay.toString(QStringLiteral("dd/MM/yyyy"))));
        double worst = 0, worstMemory = 0;
        for (const int grouping : {0, 1}) {
            QList<Timing> list = runs[grouping];
            std::sort(list.begin(), list.end(), [](const Timing &a, const Timing &b) { return a.total() < b.total(); });
            const Timing &t = list.at(list.size() / 2);
            double memory = 0;
            for (const Timing &r : list) memory = std::max(memory, r.memoria);
            std::printf("  %s: %.2f s de processador (mediana de %lld, de %.2f a %.2f; relógio %.2f s) = dados %.2f + "
                        "entradas por ordem %.2f + planilha %.2f; %d ordens, %d saídas, %d entradas, %d totais; "
                        "%.1f MB no arquivo; pico de memória do processo %.0f MB\n",
                        grouping ? "entradas por habilitação " : "entradas por tipo de peça", t.total(), qlonglong(list.size()),
                        list.first().total(), list.last().total(), t.relogio, t.dados, t.entradas, t.escrita,
                        t.resumo.ordens, t.resumo.saidas, t.resumo.entradas, t.resumo.totais, t.bytes / 1e6, memory);
            worst = std::max(worst, t.total());
            worstMemory = std::max(worstMemory, memory);
        }
        if (isSmoke) return 0;
        std::printf("Um mês em planilha: %.2f s de processador (meta: menos de 5 s) %s; pico de memória %.0f MB "
                    "(meta: menos de 300 MB) %s\n",
                    worst, worst < 5 ? "OK" : "FORA DA META", worstMemory, worstMemory < 300 ? "OK" : "FORA DA META");
        return 0;
    } catch (const std::exception &error) {
        closeEmbeddedSession();
        std::fprintf(stderr, "bench_xlsx: %s\n", error.what());
        return 1;
    }
}
