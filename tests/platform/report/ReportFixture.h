#pragma once
// Small helpers for report tests: data sets given in code, and lookups in the generated pages.
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QDateTime>
#include <memory>

namespace reporttest {

using platform::db::Column;
using platform::db::FieldType;
using platform::db::ResultDataSet;
using platform::db::ResultSet;
using namespace platform::report;

inline FieldType typeOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: return FieldType::Int32;
    case QMetaType::LongLong: return FieldType::Int64;
    case QMetaType::Double: return FieldType::Double;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return FieldType::String;
    }
}

// An open data set with these columns and rows (column types taken from the first row).
inline std::unique_ptr<ResultDataSet> dataSet(const QStringList &columns, const QList<QVariantList> &rows)
{
    ResultSet result;
    for (int c = 0; c < columns.size(); ++c)
        result.columns.append(Column{columns[c], rows.isEmpty() ? FieldType::String : typeOf(rows.first().value(c))});
    for (const QVariantList &row : rows) result.rows.append(row);
    auto ds = std::make_unique<ResultDataSet>();
    ds->setResult(result);
    ds->open();
    return ds;
}

// A device that keeps nothing: runs that only need the report's cached document.
class NullDevice : public Device {
public:
    void addPage(const Document &, int) override { ++pages; }
    int pages = 0;
};

inline std::shared_ptr<const Document> generate(Report &report)
{
    NullDevice device;
    report.generate(device);
    return report.document();
}

struct Found {
    int page = 0;  // 1-based
    PageItem item;
};

// Every text item equal to `text`, in page order.
inline QList<Found> findText(const Document &doc, const QString &text)
{
    QList<Found> found;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const PageItem &item : doc.page(p).items)
            if (item.kind == ItemKind::Text && item.text == text) found.append({p + 1, item});
    return found;
}

inline Found findOne(const Document &doc, const QString &text)
{
    const QList<Found> found = findText(doc, text);
    return found.size() == 1 ? found.first() : Found{};
}

inline QStringList textsOnPage(const Document &doc, int page)
{
    QStringList texts;
    for (const PageItem &item : doc.page(page - 1).items)
        if (item.kind == ItemKind::Text) texts.append(item.text);
    return texts;
}

}  // namespace reporttest
