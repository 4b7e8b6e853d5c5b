#pragma once
// Types shared by the data layer and its engines.
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace platform::db {

// Field types as the connection delivers them after its mapping rules.
// Bcd and FmtBcd are what an engine reports for a NUMBER(p,s) column (scale 0, scale above 0); the
// connection's mapping rules turn them into SByte/Int16/Int32/Double. Their values are doubles.
enum class FieldType { Unknown, String, SByte, Int16, Int32, Int64, Double, Bcd, FmtBcd, DateTime, Blob, Bool };

// Declared type of a bound parameter. Unknown lets the value's own type decide.
enum class ParamType { Unknown, Integer, Float, Currency, String, DateTime, Blob };

struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    int precision = 0;  // as reported by the engine, 0 when unknown
    int scale = 0;
};

struct Param {
    QString name;  // without the leading colon, as written in the statement
    QVariant value;
    ParamType type = ParamType::Unknown;
};
using ParamList = QList<Param>;

// All rows of one statement. Values are already converted to the column's FieldType
// (QString, int, qlonglong, double, QDateTime, QByteArray, bool); a null value is a null QVariant.
struct ResultSet {
    QList<Column> columns;
    QList<QList<QVariant>> rows;
    qint64 rowsAffected = -1;
};

// A database or data-layer failure. what() is the message for the user (UTF-8); it never carries a
// password. The statement text is kept apart for logs and tests.
class DbError : public platform::Error {
public:
    explicit DbError(const QString &message, const QString &statement = {}, int nativeCode = 0)
        : platform::Error(message), m_statement(statement), m_code(nativeCode) {}
    QString statement() const { return m_statement; }
    int nativeCode() const { return m_code; }

private:
    QString m_statement;
    int m_code;
};

}  // namespace platform::db
