/*
 * Shows a data set as a table by reading each cell from it on demand, without a copy of the
 * values. Signals drive the views: opening or closing the set resets the model, and a changed
 * value becomes dataChanged for its cell. Columns map to field indexes through fieldOfColumn(),
 * while check boxes are registered by field index. The one write path is a check box change, which
 * setData() posts at once.
 */
#include "platform/db/DataSetModel.h"

#include <QDateTime>


namespace platform::db {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

void DataSetModel::setDataSet(DataSet *dataSet)
{
    beginResetModel();
    // Cut first, so the previous data set can no longer reset this model.
    for (const auto &link : m_links) disconnect(link);
    m_links.clear();
    m_ds = dataSet;
    if (m_ds) {
        // The connections are stored because those to lambdas can be cut only through their
        // handles. The destroyed link clears m_ds, leaving an empty model instead of a dangling
        // pointer.
        m_links << connect(m_ds, &DataSet::opened, this, &DataSetModel::reset)
                << connect(m_ds, &DataSet::closed, this, &DataSetModel::reset)
                << connect(m_ds, &DataSet::destroyed, this, [this] { setDataSet(nullptr); })
                << connect(m_ds, &DataSet::valueChanged, this, [this](int row, int field) {
                       // Reverse of fieldOfColumn(): with columns 4 and 2 shown, field 2 is column
                       // 1, while field 3 gives -1 and sends nothing.
                       const int column = m_columns.isEmpty() ? field : int(m_columns.indexOf(field));
                       if (column >= 0) emit dataChanged(index(row, column), index(row, column));
                   });
    }
    endResetModel();
}

void DataSetModel::reset()
{
    beginResetModel();
    endResetModel();
}

void DataSetModel::setColumns(const QList<int> &fieldIndexes)
{
    beginResetModel();
    m_columns = fieldIndexes;
    endResetModel();
}

int DataSetModel::fieldOfColumn(int column) const
{
    // A column outside the chosen list gives -1, which data() and headerData() answer with an
    // empty value.
    return m_columns.isEmpty() ? column : m_columns.value(column, -1);
}

void DataSetModel::setCheckBoxField(int fieldIndex, bool on)
{
    if (on) m_checkFields.insert(fieldIndex);
    else m_checkFields.remove(fieldIndex);
    // Check state changes what data() returns for a whole column, so views must read everything
    // again.
    reset();
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table cell has no children, so a valid parent has no rows.
    return parent.isValid() || !m_ds || !m_ds->isActive() ? 0 : m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_ds || !m_ds->isActive()) return 0;
    return m_columns.isEmpty() ? m_ds->fieldCount() : int(m_columns.size());
}

QString DataSetModel::displayText(const QVariant &value, FieldType type) { return valueText(value, type); }

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_ds || !m_ds->isActive()) return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0 || field >= m_ds->fieldCount()) return {};
    const QVariant value = m_ds->valueAt(index.row(), field);
    const FieldType type = m_ds->columns().at(field).type;
    if (m_checkFields.contains(field)) {
        if (role == Qt::CheckStateRole) return value.toBool() ? Qt::Checked : Qt::Unchecked;
        // Other roles stay empty, so no text appears beside the box.
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return displayText(value, type);
    case Qt::EditRole: return value;
    case Qt::TextAlignmentRole:
        switch (type) {
        case FieldType::String:
        case FieldType::DateTime:
        case FieldType::Unknown: return int(Qt::AlignLeft | Qt::AlignVCenter);
        // Takes in Blob and Bool as well as the number types.
        default: return int(Qt::AlignRight | Qt::AlignVCenter);
        }
    default: return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_ds || !m_ds->isActive()) return {};
    if (orientation == Qt::Vertical) return section + 1;
    const int field = fieldOfColumn(section);
    return field >= 0 && field < m_ds->fieldCount() ? m_ds->columns().at(field).name : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_checkFields.contains(fieldOfColumn(index.column()))) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_ds || !m_ds->isActive()) return false;
    const int field = fieldOfColumn(index.column());
    if (role == Qt::CheckStateRole && m_checkFields.contains(field)) {
        const bool checked = value.toInt() == Qt::Checked;
        const QVariant old = m_ds->valueAt(index.row(), field);
        // Keep the column's own representation: numbers stay 0/1.
        const QVariant stored = old.typeId() == QMetaType::Bool || old.isNull() ? QVariant(checked) : QVariant(checked ? 1 : 0);
        // Makes the clicked row current in the data set. If the value differs, post() emits
        // valueChanged, which the link above turns into dataChanged, so none is emitted here.
        m_ds->setValueAt(index.row(), field, stored);
        return true;
    }
    return false;
}

}  // namespace platform::db
