#pragma once
// The multi-selection dialog's grid model: the data set's rows as the grid shows them, sortable by a
// click on a title (by the values, not their text), narrowed by the filters of the column titles, with
// the colour of each row: red text for a row whose situation column does not read "1" while the
// situation filter is shown, black otherwise. Columns are the data set's fields, as in the source.
#include <QColor>
#include <QMap>
#include <QSortFilterProxyModel>
#include <optional>

namespace search {

class PesquisaGridModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PesquisaGridModel(QObject *parent = nullptr);

    // The situation column (a field index of the source, -1 when the statement has none) and whether
    // the situation filter is shown. Rows are coloured only while it is shown.
    void setSituation(bool shown, int field);
    // A column whose title is blank (the check-box column).
    void setBlankTitleColumn(int column);

    // Column filters: a filtered column shows only the rows whose text, as the grid shows it, is the
    // chosen one ("" for empty cells). Every column but the blank-titled one can be filtered. Filters
    // stay when the rows are fetched again, until clearFilters().
    bool isFilterable(int column) const;
    void setColumnFilter(int column, const std::optional<QString> &text);  // nullopt: every row
    std::optional<QString> columnFilter(int column) const;
    void clearFilters();
    // The distinct texts of a column among the rows that the other columns' filters leave, in the
    // order of their values (numbers as numbers).
    QStringList distinctValues(int column) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QColor inactiveColor() { return QColor(255, 0, 0); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool passesFilters(int sourceRow, int ignoredColumn) const;

    bool m_situationShown = false;
    int m_situationField = -1;
    int m_blankTitleColumn = -1;
    QMap<int, QString> m_filters;  // column -> the text its rows show
};

}  // namespace search
