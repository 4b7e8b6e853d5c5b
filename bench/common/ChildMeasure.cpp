/*
 * Starts the running executable again as a child process, waits for it to end, turns its standard
 * output into a name-to-value map, and reduces the figures of repeated runs to median, lowest and
 * highest.
 */
#include "ChildMeasure.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace {
bool g_childFailed = false;
}

QMap<QString, QString> runChild(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    // A failed child sets the flag but does not return early: the pairs it printed are still
    // handed back.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: a medição %s falhou\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                     qPrintable(arguments.join(' ')));
        g_childFailed = true;
    }
    QMap<QString, QString> values;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Splits at the first '=', so "a=b=c" gives a and b=c; lines with no name are skipped.
        if (eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
    }
    return values;
}

bool anyChildFailed() { return g_childFailed; }

QString Spread::text(const char *format) const
{
    return QString::asprintf(format, median) + QStringLiteral(" [") + QString::asprintf(format, low) + QStringLiteral("–") +
           QString::asprintf(format, high) + QStringLiteral("]");
}

Spread spreadOf(QList<double> values)
{
    if (values.isEmpty()) return {};
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // Sorted 1, 2, 4, 9 give (2 + 4) / 2 = 3; an odd count takes the middle value.
    return {n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.first(), values.last()};
}
