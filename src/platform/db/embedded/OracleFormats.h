#pragma once
// Oracle's dates, numbers and their text forms, as the embedded engine mirrors them: the one stored
// text form of a date, decimal rounding, the default number-to-text conversion and the format models
// of TO_CHAR / TO_DATE / TO_NUMBER. Month and day names follow the ERP's Brazilian Portuguese session.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace platform::db::embedded {

// An error the database raises itself; what() is Oracle's "ORA-nnnnn: text" (UTF-8).
class OracleError : public std::runtime_error {
public:
    explicit OracleError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// An Oracle DATE: calendar day and whole seconds, no time zone.
struct OraDate {
    QDate date;
    int seconds = 0;  // since midnight, 0..86399

    bool isValid() const { return date.isValid(); }
    // The reading the value shows (platform/db/WallClock.h), fraction of second dropped.
    static OraDate fromDateTime(const QDateTime &dateTime);
    QDateTime toDateTime() const;  // a wall-clock value
    // Days since the start of the Julian period, with the time as the fraction (for date arithmetic).
    double dayNumber() const;
    static OraDate fromDayNumber(double days);  // rounded to the second
};

// The one text form of a stored date: "YYYY-MM-DD HH:MM:SS" (19 characters).
constexpr int kStoredDateLength = 19;
QByteArray storedDateText(const OraDate &date);
// Parses the stored form; with allowDateOnly also "YYYY-MM-DD" (as a DATE column may hold it).
std::optional<OraDate> parseStoredDate(const char *text, int length, bool allowDateOnly = false);

// The session's national-language settings that implicit conversions follow.
struct NlsSettings {
    QString dateFormat = QStringLiteral("DD/MM/YYYY");
    QChar decimal = QLatin1Char('.');
    QChar group = QLatin1Char(',');
};

// Decimal rounding (half away from zero) or truncation to `places` decimals, on the value's shortest
// 15-digit decimal form, so 12.345 rounds to 12.35 as Oracle's decimal NUMBER does.
double decimalRound(double value, int places, bool truncate = false);

// Oracle's text of a number without a format: "12.5", ".5", "-.25", "100".
QString oracleNumberText(double value);
QString oracleNumberText(qint64 value);

// Parses a number the way Oracle converts text implicitly (blanks around, sign, decimals, exponent).
std::optional<double> parseOracleNumber(const QString &text, QChar decimal = QLatin1Char('.'));

// A compiled date format model ("DD/MM/YYYY HH24:MI:SS", "ddmmyy", "fmDD \"de\" Month", ...).
class DateFormat {
public:
    static DateFormat compile(const QString &model);  // throws OracleError ORA-01821
    QString format(const OraDate &date) const;
    // Throws OracleError (ORA-01861, ORA-01843, ORA-01847, ...). Missing parts take Oracle's defaults:
    // the current year and month, day 1, midnight.
    OraDate parse(const QString &text) const;

    struct Element {
        int kind = 0;
        QString literal;
        int letterCase = 0;  // 0 upper, 1 capitalised, 2 lower (names and AM/PM)
        bool fill = true;    // padding on (not under FM)
        int suffix = 0;      // TH (1): ordinal suffix, SP (2): spelled out, SPTH or THSP (3): spelled ordinal
        bool exact = false;  // under FX: the text must match exactly (punctuation, blanks, digits)
    };

private:
    QList<Element> m_elements;
};

// A compiled number format model ("fm90.90", "999G999D99", "0000", "S9999", "9999MI").
class NumberFormat {
public:
    static NumberFormat compile(const QString &model);  // throws OracleError ORA-01481
    QString format(double value, const NlsSettings &nls) const;
    double parse(const QString &text, const NlsSettings &nls) const;  // throws ORA-01722

private:
    bool m_fm = false;
    bool m_leadingSign = false;
    bool m_trailingSign = false;
    bool m_trailingMinus = false;
    bool m_dollar = false;  // '$': a dollar sign right before the first digit
    QString m_integer;   // '9', '0', ',' (literal comma) and 'G' (group of the session)
    QChar m_decimal;     // '.', 'D' or null when none
    QString m_fraction;  // '9' and '0'
    int m_width = 0;     // characters of the model without FM
};

}  // namespace platform::db::embedded
