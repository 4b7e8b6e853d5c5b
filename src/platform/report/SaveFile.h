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
QString cannotWriteFileMessage(const QString &fileName, const QString &reason);

// Writes what is still buffered and renames the file into place; throws ReportError with the reason
// the first write failed for, in the system's words ("No space left on device", ...). QSaveFile alone
// forgets it once it gives up. The file then is not there, nor its temporary file.
void commitSaveFile(QSaveFile &file, const QString &fileName);
// Why the last write to `file` failed, in the system's words; only for a file that will be discarded
// (one more byte is written to find out).
QString writeFailureReason(QFileDevice &file);

}  // namespace platform::report
