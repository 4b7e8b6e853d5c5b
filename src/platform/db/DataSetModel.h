#pragma once
// A Qt item model over a DataSet, for grids: one row per record, one column per field (or the fields
// chosen with setColumns). Display text follows the process locale; dates as dd/MM/yyyy. A column may
// be shown as a check box (Qt::CheckStateRole) whose value is written back with edit + post.
#include "platform/db/DataSet.h"

#include <QAbstractTableModel>
#include <QSet>

namespace platform::db {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet = nullptr, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_ds; }
    void setDataSet(DataSet *dataSet);

    // Field indexes shown, in order; empty shows every field.
    void setColumns(const QList<int> &fieldIndexes);
    int fieldOfColumn(int column) const;

    // Fields shown as check boxes: the value is true/false (or 1/0).
    void setCheckBoxField(int fieldIndex, bool on);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static QString displayText(const QVariant &value, FieldType type);

private:
    void reset();
    DataSet *m_ds = nullptr;
    QList<int> m_columns;
    QSet<int> m_checkFields;
    QList<QMetaObject::Connection> m_links;
};

}  // namespace platform::db
