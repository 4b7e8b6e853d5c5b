#pragma once
// The multi-selection dialog's grid model: the data set's rows as the grid shows them, sortable by a
// click on a title (by the values, not their text), with the colour of each row: red text for a row
// whose situation column does not read "1" while the situation filter is shown, black otherwise.
#include <QColor>
#include <QSortFilterProxyModel>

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

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QColor inactiveColor() { return QColor(255, 0, 0); }

private:
    bool m_situationShown = false;
    int m_situationField = -1;
    int m_blankTitleColumn = -1;
};

}  // namespace search
