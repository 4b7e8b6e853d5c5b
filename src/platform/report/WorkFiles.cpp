/*
 * Names work files after the process that makes them and deletes those whose process no longer
 * runs; workFileTemplate() puts the process id right after the prefix, where
 * removeAbandonedWorkFiles() reads it back, so both must keep that layout.
 */
#include "platform/report/WorkFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>

namespace platform::report {

namespace {
const QString kPrefix = QStringLiteral("libr20-");

bool processRuns(qint64 pid)
{
    // EPERM: it runs under another user, whose files are not ours to judge.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}
}  // namespace

QString workFileTemplate(const QString &what, const QString &suffix)
{
    return QDir::temp().filePath(kPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + what
                                 + QStringLiteral("-XXXXXX") + suffix);
}

int removeAbandonedWorkFiles()
{
    int removed = 0;
    const QFileInfoList entries =
        QDir::temp().entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isWritable()) continue;
        bool numeric = false;
        // "libr20-4711-pages-a1B2c3" gives 4711.
        const qint64 pid = entry.fileName().mid(kPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&numeric);
        // kill() takes 0 and negative ids as process groups, so these are ruled out before
        // processRuns() asks.
        if (!numeric || pid <= 0 || processRuns(pid)) continue;
        const bool gone = entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        if (gone) ++removed;
    }
    return removed;
}

}  // namespace platform::report
