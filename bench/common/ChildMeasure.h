#pragma once
// What benchmarks that measure in child processes share: running this program again for one
// measurement, and the median and spread of a figure over the runs.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Runs this program with `arguments` and reads the "name=value" lines it prints. A child that crashes
// or exits non-zero is reported on standard error and counted: see anyChildFailed().
QMap<QString, QString> runChild(const QStringList &arguments);
bool anyChildFailed();

// Median and spread of one figure over the runs.
struct Spread {
    double median = 0, low = 0, high = 0;
    QString text(const char *format) const;  // "median [low–high]"
};
Spread spreadOf(QList<double> values);
