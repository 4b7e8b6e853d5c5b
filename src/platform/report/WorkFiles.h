#pragma once
// The library's work files in the system's temporary folder (the pages of a long report, a workbook
// being made, a print job): each name carries the process's id, "libr20-<pid>-<what>-XXXXXX", so
// what a killed run left can be told from what a running one holds.
#include <QString>

namespace platform::report {

// A template for QTemporaryFile or QTemporaryDir: `what` says what it holds ("paginas"), `suffix`
// ends the name (".raf").
QString workFileTemplate(const QString &what, const QString &suffix = QString());

// Removes the work files and folders of processes that no longer run. Returns how many went.
int removeAbandonedWorkFiles();

}  // namespace platform::report
