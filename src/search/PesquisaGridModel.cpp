/*
 * Stands between a source model and the grid: it narrows the rows by the exact text of columns,
 * sorts by typed values and colours rows by a situation column. The filters sit in one map from
 * column to text. Row filtering and the lists of distinct values share the same test, but a list
 * leaves out its own column's filter, so a filtered column still offers its other values. The
 * setters emit change signals so that attached views repaint.
 */
#include "search/PesquisaGridModel.h"

#include <QColor>
#include <algorithm>

namespace search {

PesquisaGridModel::PesquisaGridModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::EditRole);  // numbers sort as numbers, dates as dates
}

void PesquisaGridModel::setSituation(bool shown, int field)
{
    m_situationShown = shown;
    m_situationField = field;
    // Nothing but the text colour depends on these two fields, so the signal names that role
    // alone. Without rows there is no valid index to report.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void PesquisaGridModel::setBlankTitleColumn(int column)
{
    m_blankTitleColumn = column;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

bool PesquisaGridModel::isFilterable(int column) const
{
    return column >= 0 && column < columnCount() && column != m_blankTitleColumn;
}

void PesquisaGridModel::setColumnFilter(int column, const std::optional<QString> &text)
{
    // A column holds one filter at a time: inserting replaces its earlier text.
    if (text) m_filters.insert(column, *text);
    else m_filters.remove(column);
    invalidateFilter();
    // The rows are already refiltered; this makes the title repaint, since its funnel shows
    // whether a filter is set.
    if (column >= 0 && column < columnCount()) emit headerDataChanged(Qt::Horizontal, column, column);
}

std::optional<QString> PesquisaGridModel::columnFilter(int column) const
{
    const auto found = m_filters.constFind(column);
    if (found == m_filters.constEnd()) return std::nullopt;
    return *found;
}

void PesquisaGridModel::clearFilters()
{
    if (m_filters.isEmpty()) return;
    m_filters.clear();
    invalidateFilter();
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

bool PesquisaGridModel::passesFilters(int sourceRow, int ignoredColumn) const
{
    for (auto f = m_filters.cbegin(); f != m_filters.cend(); ++f) {
        if (f.key() == ignoredColumn) continue;
        // Filters combine, so one mismatch rejects the row. The comparison is exact, letter case
        // included.
        if (sourceModel()->index(sourceRow, f.key()).data(Qt::DisplayRole).toString() != f.value()) return false;
    }
    return true;
}

bool PesquisaGridModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // No column has the index -1, so no filter is left out here.
    return m_filters.isEmpty() || passesFilters(sourceRow, -1);
}

QStringList PesquisaGridModel::distinctValues(int column) const
{
    struct Entry {
        QString text;
        QVariant value;
    };
    QList<Entry> entries;
    QSet<QString> seen;
    const QAbstractItemModel *source = sourceModel();
    if (!source || column < 0 || column >= source->columnCount()) return {};
    for (int row = 0; row < source->rowCount(); ++row) {
        // With filters on columns 2 and 3, the list for column 2 takes the rows that pass the
        // filter on 3 alone.
        if (!passesFilters(row, column)) continue;
        const QModelIndex cell = source->index(row, column);
        const QString text = cell.data(Qt::DisplayRole).toString();
        if (seen.contains(text)) continue;
        seen.insert(text);
        // The first row showing a text supplies the value it is sorted by.
        entries.append({text, cell.data(sortRole())});
    }
    // Comparing values puts 2 before 10, where their texts would put "10" first. Equal values keep
    // the order of their rows.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const QPartialOrdering order = QVariant::compare(a.value, b.value);
        if (order == QPartialOrdering::Less) return true;
        if (order == QPartialOrdering::Greater) return false;
        if (order == QPartialOrdering::Equivalent) return false;
        return a.text < b.text;  // values that do not compare (an empty cell among numbers)
    });
    QStringList texts;
    for (const Entry &e : entries) texts << e.text;
    return texts;
}

QVariant PesquisaGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::ForegroundRole && index.isValid()) {
        if (!m_situationShown) return QColor(Qt::black);
        const QModelIndex source = mapToSource(index);
        // Without a situation field the text stays empty, so every row gets the inactive colour
        // while the filter is shown.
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
