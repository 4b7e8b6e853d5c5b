#pragma once
// The connection text the host hands to DBSyncXE: name=value lines. Read here, below the host that
// opens the session with it and the embedded ERP whose tools read the same files.
#include <QStringList>

namespace platform::db {

// Lines of the text; a line ends at CR LF, LF or CR.
QStringList connectionTextLines(const QString &text);

// The value of `key`: the first line whose whole name before its first "=" equals the key without
// regard to letter case; everything after that "=", untrimmed. Empty when absent.
QString connectionTextValue(const QStringList &lines, const QString &key);

// The company code of a "DEFAULT COMPANY" value: a number in the process's number format; 0 when the
// value is empty or is no finite number ("nan", "inf" and overflows are not numbers either).
double connectionTextCompany(const QString &value);

}  // namespace platform::db
