#pragma once
// What a sample module works with: the open ERP (every stored schema attached, one transaction),
// the options and a random stream of its own.
#include "erp/sample/SampleOptions.h"
#include "erp/sample/SampleRandom.h"
#include "platform/db/embedded/SqliteStatement.h"

#include <QStringList>

namespace erp::sample {

using platform::db::embedded::SqliteStatement;
using platform::db::embedded::execSql;

struct SampleContext {
    sqlite3 *db;
    const SampleOptions &options;

    SampleRandom random(const QString &stream) const { return SampleRandom::stream(options.seed, stream); }
    // The values of one column, in order (ids written by earlier modules).
    QVariantList column(const QString &sql) const;
};

// Inserts rows into one table through one prepared statement.
class TableWriter {
public:
    TableWriter(sqlite3 *db, const QString &table, const QStringList &columns);
    void add(const QVariantList &values) { m_insert.run(values); }

private:
    static QString insertSql(const QString &table, const QStringList &columns);
    SqliteStatement m_insert;
};

}  // namespace erp::sample
