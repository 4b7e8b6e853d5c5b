#pragma once
// The embedded engine's "server": a folder with one SQLite file per ERP schema, named <SCHEMA>.db.
#include <QString>

struct sqlite3;

namespace platform::db::embedded {

// Attaches every <SCHEMA>.db of the folder to the handle under its schema name (upper case), and
// reads each file's schema once so that a damaged or empty file is refused here rather than mid-report.
// Throws DbError with a Portuguese message naming the folder or the file.
void attachSchemaFolder(sqlite3 *db, const QString &folder);

}  // namespace platform::db::embedded
