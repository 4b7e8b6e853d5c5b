/*
 * Splits batch parameters, one value list each, into single rows and runs the statement once per
 * row.
 */
#include "platform/db/Engine.h"

namespace platform::db {

qsizetype batchRowCount(const QString &sql, const ParamList &params)
{
    // Means no list has been counted yet, so even an empty first list fixes the length at 0.
    qsizetype rows = -1;
    for (const Param &p : params) {
        if (p.value.typeId() != QMetaType::QVariantList)
            throw DbError(QStringLiteral("O parâmetro '%1' de um lote não traz uma lista de valores.").arg(p.name), sql);
        const qsizetype count = p.value.toList().size();
        if (rows >= 0 && count != rows)
            throw DbError(QStringLiteral("Os parâmetros de um lote trazem listas de tamanhos diferentes ('%1': %2, "
                                         "esperado %3).").arg(p.name).arg(count).arg(rows),
                          sql);
        rows = count;
    }
    // Without parameters the batch has no rows, and the statement does not run.
    return qMax<qsizetype>(rows, 0);
}

ParamList batchRow(const ParamList &params, qsizetype row)
{
    ParamList values;
    values.reserve(params.size());
    for (const Param &p : params) {
        const QVariantList list = p.value.toList();
        values.append({p.name, list.at(row), p.type});
    }
    return values;
}

qint64 Engine::executeBatch(const QString &sql, const ParamList &params)
{
    const qsizetype rows = batchRowCount(sql, params);
    qint64 changed = 0;
    // An unknown count of -1 adds nothing: results of 2, -1 and 3 give 5.
    for (qsizetype row = 0; row < rows; ++row) changed += qMax<qint64>(0, execute(sql, batchRow(params, row)).rowsAffected);
    return changed;
}

}  // namespace platform::db
