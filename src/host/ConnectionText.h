#pragma once
// The connection text the host hands to DBSyncXE: name=value lines.
#include <QStringList>

// Lines of the text; a line ends at CR LF, LF or CR.
QStringList connectionTextLines(const QString &text);

// The value of `key`: the first line whose whole name before its first "=" equals the key without
// regard to letter case; everything after that "=", untrimmed. Empty when absent.
QString connectionTextValue(const QStringList &lines, const QString &key);
