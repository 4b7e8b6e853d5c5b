/*
 * Supplies the stored schema names, which drive attaching, the login file check and the role's
 * grants, and reads a schema's DDL from a compiled-in resource, throwing when there is none.
 */
#include "erp/ErpSchema.h"

#include "platform/db/DbTypes.h"

#include <QFile>

namespace erp {

QStringList storedSchemas()
{
    return {QStringLiteral("SYS"),       QStringLiteral("ZELTA_FIS"), QStringLiteral("ZELTA_MAT"),
            QStringLiteral("ZELTA_VEN"), QStringLiteral("ZELTA_PCP"), QStringLiteral("ZELTA_PEC")};
}

QString schemaDdl(const QString &schema)
{
    QFile file(QStringLiteral(":/erp/schema/%1.sql").arg(schema));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::db::DbError(QStringLiteral("Esquema %1 desconhecido.").arg(schema));
    return QString::fromUtf8(file.readAll());
}

}  // namespace erp
