#pragma once
// How data texts turn field values into text.
#include <QLocale>
#include <QString>
#include <QVariant>

namespace platform::report {

// Formats a number with a display format of up to three sections "positive;negative;zero". In a
// section, '0' is a digit always written, '#' a digit written when needed, ',' asks for thousands
// separators, '.' marks the decimals; other characters are written as they stand. Without a negative
// section a negative number gets a leading '-'. The separators are the locale's.
// "#,0;-#,0": 1234567 -> "1.234.567"; "#,0.000;-#,0.000": -1234.5 -> "-1.234,500" (pt_BR).
QString formatNumber(double value, const QString &format, const QLocale &locale = QLocale());

// Whether the value is a number of any of Qt's number types.
bool isNumberType(const QVariant &value);

// The text of a field value: null is empty; a number goes through `format` when there is one
// (otherwise plain, without thousands separators); a date is written with `format` when that is a
// date pattern (Qt's, "dd/MM/yyyy"), otherwise with `dateFormat` and the time when it is not midnight;
// text stands as it is. A text that does not read as a number is
// printed as it stands, whatever the format asks.
QString formatValue(const QVariant &value, const QString &format, const QLocale &locale = QLocale(),
                    const QString &dateFormat = QStringLiteral("dd/MM/yyyy"));

}  // namespace platform::report
