#pragma once
// Output files of the devices: written under a temporary name beside the target and renamed when
// complete (QSaveFile), so a failure never leaves a half-written file.
#include <QSaveFile>
#include <memory>

namespace platform::report {

// Opens `fileName` for writing; throws ReportError saying why it cannot (no such folder, no right
// to write there, ...).
std::unique_ptr<QSaveFile> openSaveFile(const QString &fileName);

QString cannotCreateFileMessage(const QString &fileName, const QString &reason);

}  // namespace platform::report
