#include "platform/report/SaveFile.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace platform::report {

QString cannotCreateFileMessage(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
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
