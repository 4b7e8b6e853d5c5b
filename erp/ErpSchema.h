#pragma once
// The embedded ERP's schemas. Each stored schema is one SQLite file "<SCHEMA>.db" in the ERP folder,
// attached under the schema's name; ZELTA holds the objects private to each session. The DDL of each
// schema is the file erp/schema/<SCHEMA>.sql, compiled in as a resource.
#include <QStringList>

namespace erp {

// Stored schemas in the order their DDL is applied.
QStringList storedSchemas();

// The schema created empty for every session.
inline constexpr char kSessionSchema[] = "ZELTA";

// The schema of accounts, roles and grants: readable by the ERP itself only.
inline constexpr char kSecuritySchema[] = "SYS";

// DDL text of one schema. Throws DbError when there is none.
QString schemaDdl(const QString &schema);

}  // namespace erp
