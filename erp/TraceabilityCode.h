#pragma once
// The printed traceability code of the plant's products: the inspection number (SIF) of the plant
// where the animals were slaughtered, at least 4 digits with leading zeros, a hyphen, and the
// slaughter (or production) date as ddMMyy: SIF 1234 and 5 March 2024 give "1234-050324".
//
// Order items keep the code as it was captured, digits only ("1234050324"); older items kept only
// the date ("050324"), the SIF being that of the company.
#include <QDate>
#include <QString>

namespace erp {

// The code for an inspection number and a date; empty when the SIF is not positive or the date is
// invalid.
QString formatTraceabilityCode(qint64 sif, const QDate &date);

// The same code written as bytes into `out` for the SQL routine, which runs for every row of the
// traceability queries: its length, or 0 when there is no code or the date lies before year 0 (the
// caller then takes formatTraceabilityCode).
constexpr int kTraceabilityCodeCapacity = 32;
int writeTraceabilityCode(qint64 sif, const QDate &date, char (&out)[kTraceabilityCodeCapacity]);

// The printed form of a stored code. The digits are read as SIF followed by ddMMyy; six digits are a
// date alone and take companySif (0: unknown). A stored code that does not read that way (letters,
// too few digits, no valid date) is returned trimmed and otherwise unchanged, so nothing is lost.
QString reformatTraceabilityCode(const QString &stored, qint64 companySif);

}  // namespace erp
