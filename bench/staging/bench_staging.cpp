// Benchmark of staging: 100,000 production orders under one key of ZELTA.CLAUSULA_IN on the embedded
// ERP, one statement per order (InsereClausulaIn) and as one list (InsereClausulaInLista), as the
// report run stages every order of the plant's history when nothing narrows the choice.
// Goal: the list well under 1 s.
//   bench_staging [--orders N]
#include "erp/ConnectionText.h"
#include "erp/EmbeddedErp.h"
#include "erp/sample/SampleErp.h"
#include "platform/db/Query.h"
#include "session/DatabaseRoutines.h"
#include "session/U_Global_Library.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Both ways of staging write under this one key, so clearing and counting by it covers the rows of
// either.
constexpr int kKey = 1;
constexpr int kRepetitions = 3;

// Asks the database for the count instead of relying on what the staging call did; best() compares
// it with the number of orders.
qint64 stagedRows()
{
    platform::db::Query q(Global_Library->DBXConnection);
    q.setSql({QStringLiteral("SELECT COUNT(*) N FROM ZELTA.CLAUSULA_IN WHERE CHAVE = :CHAVE")});
    q.setParam(QStringLiteral("CHAVE"), kKey, platform::db::ParamType::Integer);
    q.open();
    return q.fieldByName(QStringLiteral("N")).asInteger();
}

// Seconds taken by `stage`, the best of a few runs, each on an empty key.
template <typename Stage>
double best(const QVariantList &orders, Stage stage)
{
    // Starts far above any real time, so the first run replaces it; runs of 0.9, 0.7 and 0.8 s
    // then give 0.7.
    double fastest = 1e9;
    for (int i = 0; i < kRepetitions; ++i) {
        // Cleared before the timer starts: the deletion stays out of the figure, and rows of the
        // previous run cannot upset the count below.
        LimpaClausulaIn(kKey);
        QElapsedTimer timer;
        timer.start();
        stage(orders);
        // The time is taken before the counting query runs, so the check costs the figure nothing.
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
        // A run that lost or doubled rows must not yield a time: the exception ends the benchmark
        // through the catch in main, with exit code 1.
        if (stagedRows() != orders.size())
            throw platform::db::DbError(QStringLiteral("O número de linhas gravadas não confere."));
    }
    // The last run's rows go too, so the next measurement starts from the same empty key.
    LimpaClausulaIn(kKey);
    return fastest;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tempo de gravar ordens de produção na CLAUSULA_IN."));
    parser.addHelpOption();
    const QCommandLineOption count(QStringLiteral("orders"), QStringLiteral("Quantidade de ordens (padrão 100000)."),
                                   QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("Uma rodada com 100 ordens, sem julgar os números."));
    parser.addOption(count);
    parser.addOption(smoke);
    parser.process(app);

    // Declared outside the try so that the folder outlives the session: both exits delete
    // Global_Library before this directory is removed.
    QTemporaryDir dir;
    const erp::ErpLogin login = erp::readConnectionFile(QStringLiteral(R20_DEMO_CONNECTION_FILE));
    try {
        erp::sample::SampleOptions options;  // the plant's registers only: staging reads no production
        options.folder = dir.filePath(QStringLiteral("erp"));
        options.login = login;
        options.days = 0;
        erp::sample::generateSampleErp(options);

        erp::installEmbeddedErp();
        Global_Library = new TGlobal_Library;
        platform::db::Connection *connection = Global_Library->DBXConnection;
        connection->setDriverId(QStringLiteral("SQLite"));
        // The session opens the folder just generated, with the same login that was given to the
        // generator.
        connection->setParam(QStringLiteral("Database"), options.folder);
        connection->setParam(QStringLiteral("User_Name"), login.user);
        connection->setParam(QStringLiteral("Password"), login.password);
        connection->setParam(QStringLiteral("DEFAULT COMPANY"), QString::number(login.defaultCompany));
        Global_Library->setRolePassword(login.rolePassword);
        connection->open();

        QVariantList orders;  // production orders as the run stages them: numbers
        // --smoke wins over --orders: with both given, 100 orders are staged.
        const int n = parser.isSet(smoke) ? 100 : parser.value(count).toInt();
        orders.reserve(n);
        // The values 1 to n are all different, and both ways stage this same list.
        for (int i = 1; i <= n; ++i) orders.append(double(i));

        const double single = best(orders, [](const QVariantList &values) {
            for (const QVariant &value : values) InsereClausulaIn(kKey, value);
        });
        const double list = best(orders, [](const QVariantList &values) { InsereClausulaInLista(kKey, values); });
        // Printed only after both measurements, so a failure in either leaves no partial figures.
        std::printf("Gravação de %d ordens na CLAUSULA_IN (o melhor de %d):\n", n, kRepetitions);
        std::printf("  uma por comando (InsereClausulaIn):    %.3f s\n", single);
        // Only the list is judged: 0.999 s passes and 1.0 s does not. A missed goal still exits
        // with 0.
        std::printf("  em lote (InsereClausulaInLista):       %.3f s (meta: bem menos de 1 s) %s\n", list,
                    parser.isSet(smoke) ? "não julgada" : list < 1.0 ? "OK" : "FORA DA META");
        delete Global_Library;
        Global_Library = nullptr;
        return 0;
    } catch (const std::exception &error) {
        // The session may already exist when something throws, so it is released here as well.
        delete Global_Library;
        Global_Library = nullptr;
        std::fprintf(stderr, "bench_staging: %s\n", error.what());
        return 1;
    }
}
