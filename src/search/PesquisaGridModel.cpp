#include "search/PesquisaGridModel.h"

#include <QColor>

namespace search {

PesquisaGridModel::PesquisaGridModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);  // numbers sort as numbers, dates as dates
}

void PesquisaGridModel::setSituation(bool shown, int field)
{
    m_situationShown = shown;
    m_situationField = field;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void PesquisaGridModel::setBlankTitleColumn(int column)
{
    m_blankTitleColumn = column;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

QVariant PesquisaGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ForegroundRole && index.isValid()) {
        if (!m_situationShown) return QColor(Qt::black);
        const QModelIndex source = mapToSource(index);
        const QString situation = m_situationField < 0
            ? QString()
            : sourceModel()->index(source.row(), m_situationField).data(Qt::DisplayRole).toString();
        return situation == QLatin1String("1") ? QColor(Qt::black) : inactiveColor();
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant PesquisaGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        if (role == Qt::DisplayRole && section == m_blankTitleColumn) return QString();
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

}  // namespace search
