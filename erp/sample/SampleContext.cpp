/*
 * Reads single-column queries into lists and builds the parameterised inserts the sample parts
 * write through.
 */
#include "erp/sample/SampleContext.h"

namespace erp::sample {

QVariantList SampleContext::column(const QString &sql) const
{
    QVariantList values;
    SqliteStatement statement(db, sql);
    while (statement.step())
        values.append(statement.value(0));
    return values;
}

TableWriter::TableWriter(sqlite3 *db, const QString &table, const QStringList &columns)
    : m_insert(db, insertSql(table, columns))
{
}

QString TableWriter::insertSql(const QString &table, const QStringList &columns)
{
    // One placeholder per column: three columns give "?, ?, ?". Table and column names are pasted
    // in unquoted.
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace erp::sample
