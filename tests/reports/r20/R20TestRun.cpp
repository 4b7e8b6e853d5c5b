/*
 * Supplies the starting filters, the walk through the report's orders and the text form of data
 * set rows on which the expected values of the tests are written.
 */
#include "R20TestRun.h"

#include "platform/Formats.h"
#include "reports/r20/R20FiltrosPadrao.h"

using namespace platform::db;

namespace {
QString cellText(const QVariant &value)
{
    // Tested first, since a NULL would otherwise be printed like an empty text or a zero.
    if (value.isNull()) return QStringLiteral("<null>");
    switch (value.typeId()) {
    case QMetaType::QDateTime: return platform::dateTimeText(value.toDateTime());
    // Twelve significant digits without trailing zeros: 50.0 gives "50".
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 12);
    default: return value.toString();
    }
}
}  // namespace

r20::R20Filtros filtrosSemTipoDePeca(const QDate &dia)
{
    r20::R20Filtros f = r20::filtrosPadrao(dia);
    f.traseiro = f.pontaAgulha = f.dianteiro = false;
    return f;
}

void percorreOrdens(r20::TR20Run &run)
{
    DataSet &relatorio = *run.cds_Relatorio;
    const int op = relatorio.fieldIndex(QStringLiteral("OP"));
    QVariant anterior;
    for (int row = 0; row < relatorio.recordCount(); ++row) {
        const QVariant atual = relatorio.valueAt(row, op);
        // Compares with the previous row only, so the rows of an order must be next to each other.
        if (row > 0 && atual == anterior) continue;
        anterior = atual;
        // Record numbers start at 1, rows at 0.
        relatorio.setRecNo(row + 1);
        run.reabreEntradas();
    }
    if (!relatorio.isEmpty()) relatorio.first();
}

QStringList rowsOf(DataSet &dataSet, const QStringList &columns)
{
    QList<int> indexes;
    for (const QString &column : columns) {
        const int index = dataSet.fieldIndex(column);
        // A misspelt column stops the test instead of comparing wrong cells.
        if (index < 0) throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(column));
        indexes << index;
    }
    QStringList rows;
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        QStringList cells;
        for (int index : indexes) cells << cellText(dataSet.valueAt(row, index));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
