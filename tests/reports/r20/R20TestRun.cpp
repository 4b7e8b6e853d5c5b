#include "R20TestRun.h"

using namespace platform::db;

namespace {
QString cellText(const QVariant &value)
{
    if (value.isNull()) return QStringLiteral("<null>");
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 12);
    default: return value.toString();
    }
}
}  // namespace

r20::R20Filtros filtrosDe(const R20Filters &filters)
{
    r20::R20Filtros f;
    f.linhaProducao = filters.linha;
    f.dataInicio = filters.producaoInicio;
    f.dataFim = filters.producaoFim;
    f.filtrarDataProducao = filters.filtrarDataProducao;
    f.dataAbateInicio = filters.abateInicio;
    f.dataAbateFim = filters.abateFim;
    f.filtrarDataAbate = filters.filtrarDataAbate;
    f.traseiro = filters.tiposPeca.contains(1);
    f.pontaAgulha = filters.tiposPeca.contains(2);
    f.dianteiro = filters.tiposPeca.contains(3);
    QStringList ordens;
    for (int op : filters.ordens) ordens << QString::number(op);
    f.ordensProducao = ordens.join(QLatin1Char('\n'));
    f.destinos = filters.destinos.join(QLatin1Char('\n'));
    f.produto = filters.produto;
    f.quebraLoteEua = filters.quebraLoteEua;
    f.totalizarPorHabilitacao = filters.agruparHabilitacao;
    return f;
}

void percorreOrdens(r20::TR20Run &run)
{
    DataSet &relatorio = *run.cds_Relatorio;
    const int op = relatorio.fieldIndex(QStringLiteral("OP"));
    QVariant anterior;
    for (int row = 0; row < relatorio.recordCount(); ++row) {
        const QVariant atual = relatorio.valueAt(row, op);
        if (row > 0 && atual == anterior) continue;
        anterior = atual;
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
