/*
 * Decides whether a folder already holds the wanted ERP by comparing its stored SHA-256 stamp with
 * one computed from the running executable, the schema DDL and the options. On a mismatch it
 * generates the data and then stores the new stamp.
 */
#include "GeneratedErp.h"

#include "erp/ErpSchema.h"
#include "erp/sample/SampleErp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// What the generated ERP depends on: the generator (linked into the program), the schema and the
// options.
QByteArray stampOf(const erp::sample::SampleOptions &options)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QFile program(QCoreApplication::applicationFilePath());
    if (program.open(QIODevice::ReadOnly)) hash.addData(&program);
    for (const QString &schema : erp::storedSchemas()) hash.addData(erp::schemaDdl(schema).toUtf8());
    // The bars keep neighbouring numbers apart: 3 and 65 would otherwise hash like 36 and 5.
    hash.addData(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(options.days)
                     .arg(options.seed)
                     .arg(options.lastDay.toString(Qt::ISODate))
                     .arg(options.ordersPerDay)
                     .arg(options.lotsPerOrder)
                     .arg(options.weighingsPerOrder)
                     .arg(options.timesOfDay)
                     .toUtf8());
    return hash.result().toHex();
}

}  // namespace

QString generatedErp(erp::sample::SampleOptions options)
{
    const QByteArray stamp = stampOf(options);
    QFile stampFile(QDir(options.folder).filePath(QStringLiteral("gerado.txt")));
    if (stampFile.open(QIODevice::ReadOnly) && stampFile.readAll() == stamp) return options.folder;
    // A QFile that is already open cannot be opened again, so the read handle is closed before the
    // write below.
    stampFile.close();
    std::printf("Gerando o ERP de %d dias em %s...\n", options.days, qUtf8Printable(options.folder));
    std::fflush(stdout);
    options.force = true;
    QElapsedTimer timer;
    timer.start();
    erp::sample::generateSampleErp(options);
    std::printf("  gerado em %.1f s\n", timer.elapsed() / 1000.0);
    // Written only after generation has returned, so an exception there leaves no new stamp
    // vouching for unfinished data.
    if (stampFile.open(QIODevice::WriteOnly)) stampFile.write(stamp);
    return options.folder;
}
