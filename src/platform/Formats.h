#pragma once
// Process-wide formatting settings of the library. Dates turned into text by default formatting, and
// text read back as dates, use the short date format; numbers follow the process locale.
#include <QDateTime>
#include <QString>

namespace platform {

QString shortDateFormat();  // "dd/MM/yyyy" once the library has started
void setShortDateFormat(const QString &format);

// A date-time as text: the short date, plus " hh:mm:ss" when it has a time of day.
QString dateTimeText(const QDateTime &value);

}  // namespace platform
