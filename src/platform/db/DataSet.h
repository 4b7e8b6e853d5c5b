#pragma once
// A data set: every row of its source in memory, with a cursor, fields by name, per-field update
// flags, edit and post of values, bookmarks, and close/reopen (reopen fetches its source again).
#include "platform/db/DbTypes.h"

#include <QDateTime>
#include <QObject>

namespace platform::db {

enum ProviderFlag { pfInUpdate = 0x1, pfInWhere = 0x2, pfInKey = 0x4, pfHidden = 0x8 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

class DataSet;

// A value as text: empty for null, dates in the short date format (with the time when there is one),
// fractional numbers with the process locale's separators.
QString valueText(const QVariant &value, FieldType type);

// A handle on one field of a data set; reads and writes the current row.
class Field {
public:
    Field(DataSet *dataSet, int index) : m_ds(dataSet), m_index(index) {}
    int index() const { return m_index; }
    QString name() const;
    FieldType type() const;
    QVariant value() const;  // null QVariant for a null value
    bool isNull() const;
    QString asString() const;      // null reads as empty text; dates as dd/MM/yyyy [hh:mm:ss]
    int asInteger() const;         // null reads as 0
    double asFloat() const;        // null reads as 0
    QDateTime asDateTime() const;  // null reads as an invalid QDateTime
    QByteArray asBytes() const;
    void setValue(const QVariant &value);  // needs the data set in edit state

    ProviderFlags providerFlags() const;
    void setProviderFlags(ProviderFlags flags);
    bool required() const;
    void setRequired(bool on);

private:
    DataSet *m_ds;
    int m_index;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit };
    using Bookmark = qint64;  // stays valid while the data set is open, whatever the cursor does

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    void open();   // fetches all rows; the first row becomes current. Throws DbError.
    void close();  // drops the rows; field flags are kept by name for the next open
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_cursor + 1; }  // 1-based; 0 when empty
    void setRecNo(int recNo);
    void first();
    void last();
    void next();   // past the last row sets eof
    void prior();  // before the first row sets bof
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int currentRow() const { return m_cursor; }  // 0-based, -1 when empty

    // Finds the first row whose fields (names separated by ';') equal the values (one value, or a
    // QVariantList for several fields) and makes it current. Returns false and keeps the cursor when none.
    bool locate(const QString &fieldNames, const QVariant &values, LocateOptions options = {});

    int fieldCount() const { return int(m_columns.size()); }
    QList<Column> columns() const { return m_columns; }
    Field field(int index);
    Field fieldByName(const QString &name);  // throws DbError "Campo '<name>' não encontrado."
    int fieldIndex(const QString &name) const;  // -1 when absent; letter case ignored

    void edit();
    void post();
    void cancel();

    Bookmark bookmark() const;
    void gotoBookmark(Bookmark bookmark);  // throws DbError when the row is gone

    // Direct access for grids and the report engine (row and column are 0-based).
    QVariant valueAt(int row, int column) const;
    void setValueAt(int row, int column, const QVariant &value);  // edit + post of one value

    // Internal to Field.
    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant &value);
    ProviderFlags flagsOf(int column) const { return m_flags.value(column); }
    void setFlagsOf(int column, ProviderFlags flags) { m_flags[column] = flags; }
    bool requiredOf(int column) const { return m_required.value(column); }
    void setRequiredOf(int column, bool on) { m_required[column] = on; }

signals:
    void opened();
    void closed();
    void currentChanged(int row);
    void valueChanged(int row, int column);

protected:
    // Produces the rows of the source. Called by open().
    virtual ResultSet fetch() = 0;

private:
    void setCursor(int row);
    void checkActive() const;

    State m_state = State::Inactive;
    QList<Column> m_columns;
    QList<QList<QVariant>> m_rows;
    QList<qint64> m_rowIds;  // bookmark of each row
    QList<ProviderFlags> m_flags;
    QList<bool> m_required;
    QHash<QString, QPair<ProviderFlags, bool>> m_keptFlags;  // by upper-case field name, across reopen
    QList<QVariant> m_editBuffer;
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;
};

}  // namespace platform::db
