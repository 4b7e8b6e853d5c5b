/*
 * Keeps a fetched result in memory and moves a cursor over it. open() takes the rows from fetch()
 * and makes the first one current; later moves go through setCursor(), which posts a pending edit
 * before the row changes. An edit works on a copy of the current row: edit() makes it, Field
 * writes into it, and post() puts it back and signals each value that changed. A Field is only a
 * pointer and a column index, so it must not outlive its data set and always reads the row that is
 * current at that moment.
 */
#include "platform/db/DataSet.h"

#include "platform/Formats.h"

#include <QLocale>

namespace platform::db {

// ---- Field -------------------------------------------------------------------------------------

QString Field::name() const { return m_ds->columns().at(m_index).name; }
FieldType Field::type() const { return m_ds->columns().at(m_index).type; }
QVariant Field::value() const { return m_ds->currentValue(m_index); }
bool Field::isNull() const { return value().isNull(); }

QString valueText(const QVariant &value, FieldType type)
{
    if (value.isNull()) return {};
    switch (type) {
    case FieldType::DateTime: return platform::dateTimeText(value.toDateTime());
    case FieldType::Double:
    case FieldType::Bcd:
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not as
    // 0.30000000000000004.
    case FieldType::FmtBcd: return QLocale().toString(value.toDouble(), 'g', 15);
    default: return value.toString();
    }
}

QString Field::asString() const { return valueText(value(), type()); }

int Field::asInteger() const
{
    const QVariant v = value();
    // Reads through double and rounds to the nearest whole number, so 2.4 gives 2 and 2.5 gives 3.
    return v.isNull() ? 0 : int(qRound64(v.toDouble()));
}

double Field::asFloat() const
{
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    return v.isNull() ? QDateTime() : v.toDateTime();
}

QByteArray Field::asBytes() const { return value().toByteArray(); }
void Field::setValue(const QVariant &value) { m_ds->setCurrentValue(m_index, value); }
ProviderFlags Field::providerFlags() const { return m_ds->flagsOf(m_index); }
void Field::setProviderFlags(ProviderFlags flags) { m_ds->setFlagsOf(m_index, flags); }
bool Field::required() const { return m_ds->requiredOf(m_index); }
void Field::setRequired(bool on) { m_ds->setRequiredOf(m_index, on); }

// ---- DataSet -----------------------------------------------------------------------------------

DataSet::DataSet(QObject *parent) : QObject(parent) {}
DataSet::~DataSet() = default;

void DataSet::checkActive() const
{
    if (m_state == State::Inactive) throw DbError(QStringLiteral("Operação não permitida: o conjunto de dados está fechado."));
}

void DataSet::open()
{
    // An open set is not fetched again; call close() first to refresh it.
    if (isActive()) return;
    // Runs before any member changes, so when it throws the set stays closed.
    ResultSet result = fetch();
    m_columns = std::move(result.columns);
    m_rows = std::move(result.rows);
    m_rowIds.resize(m_rows.size());
    // Ids restart at 0 with each open, so a bookmark kept across a reopen names a position, not
    // necessarily the same record.
    for (int i = 0; i < m_rows.size(); ++i) m_rowIds[i] = i;
    m_flags.clear();
    m_required.clear();
    for (const Column &c : m_columns) {
        // A field not seen before takes part in updates and in the where clause and is not
        // required.
        const auto kept = m_keptFlags.value(c.name.toUpper(), {ProviderFlags(pfInUpdate | pfInWhere), false});
        m_flags.append(kept.first);
        m_required.append(kept.second);
    }
    m_state = State::Browse;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_cursor = m_rows.isEmpty() ? -1 : 0;
    // Sent after state, rows and cursor are all set, so a listener can already read the first row.
    emit opened();
    emit currentChanged(m_cursor);
}

void DataSet::close()
{
    if (!isActive()) return;
    // Saved by name rather than position, so the flags follow a field that the next fetch returns
    // in another place.
    for (int i = 0; i < m_columns.size(); ++i)
        m_keptFlags.insert(m_columns[i].name.toUpper(), {m_flags.value(i), m_required.value(i)});
    m_rows.clear();
    m_rowIds.clear();
    // An edit still open is dropped here, not posted.
    m_editBuffer.clear();
    m_state = State::Inactive;
    m_cursor = -1;
    m_eof = m_bof = true;
    emit closed();
}

void DataSet::setCursor(int row)
{
    // Comes before the same-row test, so moving to the row already current also posts its edit.
    if (m_state == State::Edit) post();
    if (row == m_cursor) return;
    m_cursor = row;
    emit currentChanged(m_cursor);
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    if (m_rows.isEmpty()) return;
    // Out-of-range numbers go to the nearest row: with 3 rows, 0 selects the first and 9 the last.
    setCursor(qBound(0, recNo - 1, int(m_rows.size()) - 1));
    m_bof = m_eof = false;
}

void DataSet::first()
{
    checkActive();
    m_bof = true;
    m_eof = m_rows.isEmpty();
    if (!m_rows.isEmpty()) setCursor(0);
}

void DataSet::last()
{
    checkActive();
    m_eof = true;
    m_bof = m_rows.isEmpty();
    if (!m_rows.isEmpty()) setCursor(int(m_rows.size()) - 1);
}

void DataSet::next()
{
    checkActive();
    m_bof = false;
    // On the last row only eof changes and the cursor stays. With 2 rows, the first call moves to
    // row 1 and the second sets eof, so a loop until eof visits both.
    if (m_cursor + 1 < m_rows.size()) setCursor(m_cursor + 1);
    else m_eof = true;
}

void DataSet::prior()
{
    checkActive();
    m_eof = false;
    // Mirror of next(): on the first row the cursor stays and bof is set.
    if (m_cursor > 0) setCursor(m_cursor - 1);
    else m_bof = true;
}

bool DataSet::locate(const QString &fieldNames, const QVariant &values, LocateOptions options)
{
    checkActive();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QList<int> indexes;
    // An unknown name throws here, before the cursor can move.
    for (const QString &name : names) indexes.append(fieldByName(name.trimmed()).index());
    const QVariantList wanted = names.size() == 1 ? QVariantList{values} : values.toList();
    if (wanted.size() != indexes.size())
        throw DbError(QStringLiteral("Número de valores diferente do número de campos em Locate."));
    const auto matches = [&](const QVariant &have, const QVariant &want) {
        // Null matches only null, never an empty text or 0.
        if (have.isNull() || want.isNull()) return have.isNull() && want.isNull();
        // Text on either side makes this a text comparison: the number 10 matches "10" but not
        // "010", and with PartialKey it also matches "1".
        if (have.typeId() == QMetaType::QString || want.typeId() == QMetaType::QString) {
            const QString a = have.toString(), b = want.toString();
            const Qt::CaseSensitivity cs = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            return options.testFlag(LocateOption::PartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
        }
        // Compares by value across number types, so an integer 2 finds a double 2.0.
        return QVariant::compare(have, want) == QPartialOrdering::Equivalent;
    };
    // Starts at row 0 whatever the cursor, so repeating a call finds the same row again. It
    // compares stored rows; values of an unposted edit are not seen.
    for (int r = 0; r < m_rows.size(); ++r) {
        bool all = true;
        for (int k = 0; k < indexes.size() && all; ++k) all = matches(m_rows[r][indexes[k]], wanted[k]);
        if (all) {
            setCursor(r);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= m_columns.size())
        throw DbError(QStringLiteral("Índice de campo fora do intervalo: %1.").arg(index));
    return Field(this, index);
}

int DataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field DataSet::fieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0) throw DbError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return Field(this, index);
}

void DataSet::edit()
{
    checkActive();
    if (m_state == State::Edit) return;
    if (m_cursor < 0) throw DbError(QStringLiteral("Não há registro para editar."));
    // The stored row stays untouched until post(), which is why cancel() only has to clear this
    // copy.
    m_editBuffer = m_rows[m_cursor];
    m_state = State::Edit;
}

void DataSet::post()
{
    if (m_state != State::Edit) return;
    const int row = m_cursor;
    const QList<QVariant> old = m_rows[row];
    m_rows[row] = m_editBuffer;
    m_editBuffer.clear();
    // Set before the signals, so a listener reads the stored row and can move the cursor without
    // posting again.
    m_state = State::Browse;
    // Nullness is tested on its own because a typed null can equal its type's default value, and a
    // change from null to 0 would go unreported.
    for (int c = 0; c < m_columns.size(); ++c)
        if (!(old[c] == m_rows[row][c]) || old[c].isNull() != m_rows[row][c].isNull()) emit valueChanged(row, c);
}

void DataSet::cancel()
{
    if (m_state != State::Edit) return;
    m_editBuffer.clear();
    m_state = State::Browse;
}

DataSet::Bookmark DataSet::bookmark() const
{
    checkActive();
    return m_cursor < 0 ? -1 : m_rowIds[m_cursor];
}

void DataSet::gotoBookmark(Bookmark bookmark)
{
    checkActive();
    const int row = int(m_rowIds.indexOf(bookmark));
    // The bookmark of an empty set is -1 and is refused here.
    if (bookmark < 0 || row < 0) throw DbError(QStringLiteral("Registro não encontrado (marcador inválido)."));
    setCursor(row);
    m_bof = m_eof = false;
}

QVariant DataSet::valueAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size()) return {};
    // The row being edited shows its unposted values, to grids as well as to Field.
    if (m_state == State::Edit && row == m_cursor) return m_editBuffer.value(column);
    return m_rows[row][column];
}

void DataSet::setValueAt(int row, int column, const QVariant &value)
{
    checkActive();
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size()) return;
    // Posts any edit in progress and makes the row current, and it stays current afterwards.
    // edit() works on the current row, so this must come first.
    setCursor(row);
    edit();
    setCurrentValue(column, value);
    post();
}

QVariant DataSet::currentValue(int column) const
{
    checkActive();
    if (m_cursor < 0) return {};
    return valueAt(m_cursor, column);
}

void DataSet::setCurrentValue(int column, const QVariant &value)
{
    // The buffer has entries only during an edit, so this check also guards the index below.
    if (m_state != State::Edit)
        throw DbError(QStringLiteral("O conjunto de dados não está em edição."));
    m_editBuffer[column] = value;
}

}  // namespace platform::db
