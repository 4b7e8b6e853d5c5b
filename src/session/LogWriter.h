#pragma once
// The day-file log: "<folder of the host executable>/LogPDV/<name><yyMMdd>.txt".
#include <QDateTime>
#include <QString>

// The folder of the program that loaded the library, with a trailing separator.
QString hostExecutableFolder();

// Appends one line for `msg` to the day file of `name` ("Notificacoes_" when empty). A message with
// "INICIO" or "FIM" is written as it is ("FIM" adds an empty line); any other gets the local date and
// time in front. A folder that cannot be created writes nothing; a file that cannot be opened or
// written throws std::runtime_error.
void writeDayLog(const QString &msg, const QString &name, const QDateTime &now = QDateTime::currentDateTime());
