// r20-sampledb: creates a sample ERP folder for the embedded engine (the demo, manual tests and the
// benchmarks).
//   r20-sampledb --out DIR [--force] [--connection FILE] [--days N] [--until YYYY-MM-DD] [--seed S]
//                [--orders-per-day N] [--lots-per-order N] [--weighings-per-order N] [--times-of-day]
// The demo account and the role password come from the connection text (by default the one installed
// with the package, else erp/demo-connection.txt), so the tool itself holds no password.
#include "erp/ErpFolder.h"
#include "erp/ErpSchema.h"
#include "platform/db/embedded/SqliteStatement.h"
#include "erp/sample/SampleErp.h"
#include "platform/ProcessLocale.h"
#include "platform/QtTranslations.h"
#include "platform/db/DbTypes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>

namespace {

// A whole number of at least `minimum` from an option, or a message for the user.
bool readCount(const QCommandLineParser &parser, const QCommandLineOption &option, int minimum, int *value)
{
    // toInt clears ok for empty text, for "3.5" and for numbers beyond the int range. The target
    // is written only on success, so after a refusal it still holds its earlier value.
    bool ok = false;
    const int number = parser.value(option).toInt(&ok);
    if (!ok || number < minimum) {
        std::fprintf(stderr, "r20-sampledb: --%s espera um número inteiro a partir de %d (recebeu \"%s\")\n",
                     qUtf8Printable(option.names().first()), minimum, qUtf8Printable(parser.value(option)));
        return false;
    }
    *value = number;
    return true;
}

// What was written: the rows of the largest tables and the folder's size.
void printSummary(const QString &folder, qint64 elapsedMs)
{
    // Reopens the folder that was just generated. The statements below borrow its handle, so it
    // has to outlive them.
    erp::ErpFolder erp(folder);
    qint64 rows = 0;
    QStringList largest;
    for (const QString &schema : erp::storedSchemas()) {
        // Each schema is addressed by its name as a prefix and has its own sqlite_master. The NOT
        // LIKE drops SQLite's internal tables, such as sqlite_sequence.
        platform::db::embedded::SqliteStatement tables(erp.handle(), QStringLiteral("SELECT NAME FROM %1.sqlite_master WHERE TYPE = 'table' "
                                                                 "AND NAME NOT LIKE 'sqlite%' ORDER BY NAME").arg(schema));
        while (tables.step()) {
            const QString table = schema + QLatin1Char('.') + tables.value(0).toString();
            // The table name is put into the text because SQL cannot bind an identifier as a
            // parameter.
            const qint64 count = platform::db::embedded::queryValue(erp.handle(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
            rows += count;
            // Smaller tables still count in the total: one of 99,999 rows adds to it but gets no
            // line of its own.
            if (count >= 100000) largest << QStringLiteral("  %1: %2").arg(table, QLocale().toString(count));
        }
    }
    qint64 bytes = 0;
    // Takes only the .db files directly in the folder, without descending into subfolders.
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        bytes += file.size();
    const QLocale locale;
    // The divisors are floating-point so that the decimal survives: 2,340 ms gives 2.3 s, and
    // 5,242,880 bytes give 5.0 MB, written with the locale's separator.
    std::printf("%s linhas em %s s, %s MB\n", qUtf8Printable(locale.toString(rows)),
                qUtf8Printable(locale.toString(elapsedMs / 1000.0, 'f', 1)), qUtf8Printable(locale.toString(bytes / 1048576.0, 'f', 1)));
    for (const QString &line : largest)
        std::printf("%s\n", qUtf8Printable(line));
}

// Installed, the demo connection text is in share/r20 beside the program's bin folder; in the build
// tree there is none, and the source tree's is used.
QString defaultConnectionFile()
{
    // applicationDirPath() needs the application object, so this may be called only after main has
    // created it. cleanPath then folds the ".." away, which gives a readable default in the help.
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/r20/demo-connection");
    return QFileInfo::exists(installed) ? QDir::cleanPath(installed) : QStringLiteral(R20_DEMO_CONNECTION_FILE);
}

}  // namespace

// Parses and checks the options, generates the folder, then reports on it. It returns 2 for option
// values rejected here, 1 when a platform::Error is caught and 0 on success.
int main(int argc, char *argv[])
{
    platform::applyProcessLocale();
    QCoreApplication app(argc, argv);
    // Needs the application object, and precedes the parser, whose own help and error texts go
    // through Qt's translation.
    platform::loadQtTranslations();
    QCoreApplication::setApplicationName(QStringLiteral("r20-sampledb"));

    // Supplies the default texts of the seed and the three per-order or per-day counts, so the
    // help shows the generator's own values. The 30 days are set in this function instead.
    const erp::sample::SampleOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria um banco de exemplo do ERP (uma pasta com um arquivo por esquema)."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Pasta do banco a criar."), QStringLiteral("DIR"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Recria o banco se a pasta já tiver um."));
    const QCommandLineOption connection(QStringLiteral("connection"),
                                        QStringLiteral("Texto de conexão com o usuário e as senhas de demonstração."),
                                        QStringLiteral("FILE"), defaultConnectionFile());
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("Dias de produção (0: só cadastros)."),
                                  QStringLiteral("N"), QStringLiteral("30"));
    // Has no default value: the current date is filled in later, when the option turns out not to
    // be set.
    const QCommandLineOption until(QStringLiteral("until"), QStringLiteral("Último dia de produção (padrão: hoje)."),
                                   QStringLiteral("AAAA-MM-DD"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente dos dados (mesma semente, mesmos dados)."),
                                  QStringLiteral("S"), QString::number(defaults.seed));
    const QCommandLineOption orders(QStringLiteral("orders-per-day"), QStringLiteral("Ordens de produção por dia."),
                                    QStringLiteral("N"), QString::number(defaults.ordersPerDay));
    const QCommandLineOption lots(QStringLiteral("lots-per-order"), QStringLiteral("Caixas (lotes) por ordem."),
                                  QStringLiteral("N"), QString::number(defaults.lotsPerOrder));
    const QCommandLineOption weighings(QStringLiteral("weighings-per-order"),
                                       QStringLiteral("Pesagens de quartos por ordem."), QStringLiteral("N"),
                                       QString::number(defaults.weighingsPerOrder));
    const QCommandLineOption timesOfDay(QStringLiteral("times-of-day"),
                                        QStringLiteral("Grava a hora do dia nas datas que a têm no ERP de uma planta "
                                                       "(produção dos lotes, abate, programação, recepção); sem esta "
                                                       "opção elas ficam à meia-noite."));
    parser.addOptions({out, force, connection, days, until, seed, orders, lots, weighings, timesOfDay});
    // Ends the program itself after --help or an unknown option, so the code below sees only
    // arguments that parsed.
    parser.process(app);

    // QCommandLineParser has no notion of a mandatory option, hence the check by hand.
    if (!parser.isSet(out)) {
        std::fprintf(stderr, "r20-sampledb: informe --out DIR\n");
        return 2;
    }
    erp::sample::SampleOptions options;
    // The || chain stops at the first bad value, so one message is printed. Zero is accepted for
    // days alone, which asks for master data without production.
    if (!readCount(parser, days, 0, &options.days) || !readCount(parser, orders, 1, &options.ordersPerDay) ||
        !readCount(parser, lots, 1, &options.lotsPerOrder) || !readCount(parser, weighings, 1, &options.weighingsPerOrder))
        return 2;
    bool seedOk = false;
    // A negative or non-numeric seed clears seedOk. An impossible date such as 2024-02-30 gives an
    // invalid QDate, caught by the same test below; if both are wrong, the seed is the one
    // reported.
    options.seed = parser.value(seed).toULongLong(&seedOk);
    options.lastDay = parser.isSet(until) ? QDate::fromString(parser.value(until), Qt::ISODate) : QDate::currentDate();
    if (!seedOk || !options.lastDay.isValid()) {
        std::fprintf(stderr, "r20-sampledb: %s\n", !seedOk ? "--seed espera um número inteiro não negativo"
                                                           : "--until espera uma data AAAA-MM-DD");
        return 2;
    }
    try {
        options.folder = parser.value(out);
        options.force = parser.isSet(force);
        options.timesOfDay = parser.isSet(timesOfDay);
        // Read inside the try block, so a platform::Error raised for the connection file is
        // reported like one from the generator.
        options.login = erp::readConnectionFile(parser.value(connection));
        // Progress goes to stderr, which leaves stdout with just the result lines.
        options.progress = [](const QString &step) { std::fprintf(stderr, "%s\n", qUtf8Printable(step)); };
        QElapsedTimer timer;
        // Started after the connection file is read and sampled before the summary, so the time
        // covers the generation and not the row counting.
        timer.start();
        erp::sample::generateSampleErp(options);
        const qint64 elapsed = timer.elapsed();
        std::printf("Banco de exemplo criado em %s\n", qUtf8Printable(QDir(options.folder).absolutePath()));
        // The range includes both ends, hence 1 - days: 30 days ending 2024-06-30 start 29 days
        // earlier, on 2024-06-01. With 0 days the start would fall after the end, so the line is
        // left out.
        if (options.days > 0)
            std::printf("Produção de %s a %s\n", qUtf8Printable(options.lastDay.addDays(1 - options.days).toString(Qt::ISODate)),
                        qUtf8Printable(options.lastDay.toString(Qt::ISODate)));
        printSummary(options.folder, elapsed);
        return 0;
    } catch (const platform::Error &error) {
        std::fprintf(stderr, "r20-sampledb: %s\n", qUtf8Printable(error.message()));
        // The hint is tied to the wording of the error message: if the text "já contém" changes
        // where it is raised, this test must change with it.
        if (!parser.isSet(force) && error.message().contains(QStringLiteral("já contém")))
            std::fprintf(stderr, "Use --force para recriá-lo.\n");
        return 1;
    }
}
