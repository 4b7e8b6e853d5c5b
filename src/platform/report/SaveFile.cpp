#include "platform/report/SaveFile.h"

#include "platform/report/ReportError.h"
#include "platform/SystemReason.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::report {

using platform::portugueseReason;
using platform::systemReason;

QString cannotCreateFileMessage(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(fileName), portugueseReason(reason));
}

QString cannotWriteFileMessage(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(fileName), portugueseReason(reason));
}

QString writeFailureReason(QFileDevice &file)
{
    // When the disk fills in the middle of a block, Qt sees a short write and keeps no reason ("Unknown
    // error"). One more byte, written straight to the temporary file that is about to be discarded,
    // gets the system's own.
    const int handle = file.handle();
    if (handle >= 0 && ::write(handle, "", 1) < 0) return systemReason(errno);
    return file.errorString();
}

void commitSaveFile(QSaveFile &file, const QString &fileName)
{
    // A write that failed keeps the file in error until it is closed; so does a failed flush.
    QString reason;
    if (file.error() != QFileDevice::NoError || !file.flush()) reason = writeFailureReason(file);
    else if (!file.commit()) reason = file.errorString();
    if (reason.isEmpty()) return;
    file.cancelWriting();
    throw ReportError(cannotWriteFileMessage(fileName, reason));
}

std::unique_ptr<QSaveFile> openSaveFile(const QString &fileName)
{
    if (fileName.trimmed().isEmpty()) throw ReportError(QStringLiteral("O nome do arquivo não foi informado."));
    const QFileInfo info(fileName);
    if (!info.absoluteDir().exists())
        throw ReportError(cannotCreateFileMessage(
            fileName, QStringLiteral("a pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(info.absolutePath()))));
    if (info.isDir())
        throw ReportError(cannotCreateFileMessage(fileName, QStringLiteral("já existe uma pasta com esse nome.")));
    auto file = std::make_unique<QSaveFile>(info.absoluteFilePath());
    if (!file->open(QIODevice::WriteOnly)) throw ReportError(cannotCreateFileMessage(fileName, file->errorString()));
    return file;
}

}  // namespace platform::report
