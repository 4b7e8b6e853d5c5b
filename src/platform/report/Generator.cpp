/*
 * Walks a report body's records and turns them into laid-out bands that flow through sinks.
 * runBody prints the title, then one detail per record with group headers and footers around them,
 * then the summary. printBand fires the handlers and lays a band out; its sink decides whether the
 * chunk goes to the paginator, onto a stack or into a kept group. Fields are read at the data
 * set's current row, so record moves and printing depend on their order.
 */
#include "platform/report/Generator.h"

#include "platform/db/DataSet.h"
#include "platform/report/Paginator.h"
#include "platform/report/ReportError.h"
#include <QScopeGuard>

#include <optional>

namespace platform::report {

namespace {

// A sub-report's bands, one under the other.
class StackSink : public BandSink {
public:
    void place(Chunk &&chunk) override
    {
        // Chunks of 5 and 8 mm land at 0 and 5 and leave the stack 13 mm high.
        const double height = chunk.height;
        stack.append(std::move(chunk), stack.height);
        stack.height += height;
    }
    Chunk stack;
};

// The bands of a group that is kept together, passed on as one chunk when the group ends.
class KeepSink : public StackSink {
public:
    explicit KeepSink(BandSink &outer) : outer(outer) {}
    void flush()
    {
        // The block spans the whole stack. It goes to the sink that was current when the group
        // opened, so a kept group inside another joins the outer one's chunk.
        stack.keeps.append(KeepBlock{0, stack.height});
        outer.place(std::move(stack));
        stack = Chunk();
    }
    BandSink &outer;
};

// False means the value is left out of a calculation rather than counted as zero. Text is read in
// the C locale, so "1234.5" passes and "1234,5" does not.
bool readNumber(const QVariant &value, double &number)
{
    if (!value.isValid() || value.isNull()) return false;
    switch (value.typeId()) {
    case QMetaType::QString: {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        return ok;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
        return false;
    default: {
        bool ok = false;
        number = value.toDouble(&ok);
        return ok;
    }
    }
}

void collectCalcs(const QList<Component *> &components, QList<DBCalc *> &calcs)
{
    for (Component *c : components) {
        if (c->kind() == Component::Kind::DBCalc) calcs.append(static_cast<DBCalc *>(c));
        else if (c->kind() == Component::Kind::Region) collectCalcs(static_cast<Region *>(c)->components(), calcs);
    }
}

QList<DBCalc *> calcsOf(const ReportBody &body)
{
    QList<DBCalc *> calcs;
    collectCalcs(body.title()->components(), calcs);
    collectCalcs(body.detail()->components(), calcs);
    collectCalcs(body.summary()->components(), calcs);
    for (Group *g : body.groups()) {
        collectCalcs(g->header()->components(), calcs);
        collectCalcs(g->footer()->components(), calcs);
    }
    return calcs;
}

}  // namespace

Generator::Generator(Report &report, Document &document, PageHandler pageDone)
    : m_report(report), m_document(document), m_pageDone(std::move(pageDone))
{
}

Generator::~Generator() = default;

void Generator::checkCancel() const
{
    if (m_report.cancelRequested()) throw ReportCancelled();
}

void Generator::run()
{
    m_dateText = QDate::currentDate().toString(m_report.shortDateFormat());
    m_locale = QLocale();
    if (m_report.beforePrint()) m_report.beforePrint()(&m_report);
    Paginator paginator(*this);
    paginator.start();
    runBody(m_report, m_report.margins().left(), m_report.columnWidth(), paginator);
    paginator.finish();
}

Chunk Generator::printPageBand(Band *band)
{
    StackSink sink;
    printBand(band, m_report.margins().left(), m_report.columnWidth(), sink);
    // The stack is a member of the local sink, so a plain return would copy it.
    return std::move(sink.stack);
}

Chunk Generator::runChild(ChildReport &child, double x, double width)
{
    StackSink sink;
    runBody(child, x, width, sink);
    return std::move(sink.stack);
}

void Generator::printBand(Band *band, double x, double width, BandSink &sink, OutlineMark *mark)
{
    // A hidden band still places its mark, in an otherwise empty chunk, so hiding a group header
    // keeps the outline entry.
    auto markAlone = [&] {
        if (!mark) return;
        Chunk chunk;
        chunk.marks.append(std::move(*mark));
        sink.place(std::move(chunk));
    };
    if (!band->isVisible()) return markAlone();
    checkCancel();
    if (band->beforePrint()) band->beforePrint()(band);
    if (band->beforeGenerate()) band->beforeGenerate()(band);
    // The handlers may just have hidden the band.
    if (!band->isVisible()) return markAlone();
    BandLayout layout(*this);
    Chunk chunk = layout.layoutBand(*band, x, width);
    if (mark) chunk.marks.append(std::move(*mark));
    sink.place(std::move(chunk));
}

void Generator::runBody(ReportBody &body, double x, double width, BandSink &rootSink)
{
    platform::db::DataSet *ds = body.dataSet();
    // Without an active data set there are zero rows: title and summary still print, groups and
    // detail do not.
    const int rows = ds && ds->isActive() ? ds->recordCount() : 0;
    const QList<Group *> groups = body.groups();
    const QList<DBCalc *> calcs = calcsOf(body);
    for (DBCalc *calc : calcs) calc->reset();

    QList<int> breakColumns;
    if (rows > 0) {
        for (Group *g : groups) breakColumns.append(fieldIndex(ds, g->breakField(), g));
        ds->first();
    }

    // Outline level of each group (-1: none); only the main report's groups make the outline.
    QList<int> outlineLevels;
    for (Group *g : groups) {
        const bool outlined = &body == &m_report && g->outlineCaption();
        // Counts the outlined groups before this one, so a group without a caption leaves no gap:
        // captions on the first and third of three give 0, -1, 1.
        outlineLevels.append(outlined ? int(std::count_if(outlineLevels.cbegin(), outlineLevels.cend(), [](int l) { return l >= 0; })) : -1);
    }

    // Groups kept together collect their bands until their footer.
    QList<KeepSink *> keeps(groups.size(), nullptr);
    auto currentSink = [&]() -> BandSink & {
        for (qsizetype i = keeps.size() - 1; i >= 0; --i)
            if (keeps[i]) return *keeps[i];
        return rootSink;
    };
    // An exception, such as a cancelled run, can leave with kept groups still open; their
    // collectors are freed here and the collected bands dropped.
    const auto cleanup = qScopeGuard([&keeps] { qDeleteAll(keeps); });

    auto openGroups = [&](int from) {
        for (int g = from; g < groups.size(); ++g) {
            // Totals restart when a group opens, not when it closes, so the footer still prints
            // the finished figure.
            for (DBCalc *calc : calcs)
                if (calc->resetGroup() == groups[g]) calc->reset();
            // Must precede the group's own KeepSink, whose inherited breakPage does nothing. For
            // the same reason the request is ignored inside an enclosing kept group.
            if (groups[g]->newPage()) currentSink().breakPage();
            if (groups[g]->keepTogether()) keeps[g] = new KeepSink(currentSink());
            std::optional<OutlineMark> mark;
            if (outlineLevels[g] >= 0) mark = OutlineMark{0, outlineLevels[g], groups[g]->outlineCaption()()};
            printBand(groups[g]->header(), x, width, currentSink(), mark ? &*mark : nullptr);
        }
    };
    auto closeGroups = [&](int from) {
        // Innermost first, and each footer enters its group's collector before the flush, so it
        // stays with the group.
        for (qsizetype g = groups.size() - 1; g >= from; --g) {
            printBand(groups[g]->footer(), x, width, currentSink());
            if (keeps[g]) {
                keeps[g]->flush();
                delete keeps[g];
                keeps[g] = nullptr;
            }
        }
    };
    // Finds the outermost group whose value changes after this row; the groups inside it break
    // too, even with equal values. Grouped by A then B, (1,x) to (1,y) gives 1 and (1,x) to (2,x)
    // gives 0. Without a change the result is the group count, and closing and opening then do
    // nothing.
    auto breakLevel = [&](int row) {
        for (int g = 0; g < groups.size(); ++g)
            if (ds->valueAt(row, breakColumns[g]) != ds->valueAt(row + 1, breakColumns[g])) return g;
        return int(groups.size());
    };

    printBand(body.title(), x, width, rootSink);
    if (rows > 0) {
        openGroups(0);
        for (int row = 0; row < rows; ++row) {
            // setRecNo counts from 1, row from 0. The test returns to this record if printing the
            // headers moved the data set.
            if (ds->currentRow() != row) ds->setRecNo(row + 1);
            // Comes before the detail band, so a running total printed there includes its own
            // record.
            accumulate(calcs);
            printBand(body.detail(), x, width, currentSink());
            const bool last = row + 1 >= rows;
            const int level = last ? 0 : breakLevel(row);
            // Footers print while the data set is still on the group's last record; only then does
            // it move on, so headers and captions read the new group's first.
            closeGroups(level);
            if (!last) {
                ds->setRecNo(row + 2);
                openGroups(level);
            }
        }
    }
    printBand(body.summary(), x, width, rootSink);
}

void Generator::accumulate(const QList<DBCalc *> &calcs)
{
    for (DBCalc *calc : calcs) {
        double number = 0;
        if (readNumber(fieldValue(*calc), number)) calc->add(number);
    }
}

int Generator::fieldIndex(platform::db::DataSet *dataSet, const QString &field, const QObject *user)
{
    const auto key = qMakePair(static_cast<const platform::db::DataSet *>(dataSet), field);
    auto it = m_fieldIndex.constFind(key);
    if (it != m_fieldIndex.constEnd()) {
        const int index = *it;
        // A data set opened again may have other columns: check that the cached one still matches.
        if (index < dataSet->fieldCount()) {
            const QString name = dataSet->columns().at(index).name;
            if (name == field || name.compare(field, Qt::CaseInsensitive) == 0) return index;
        }
    }
    const int index = dataSet->fieldIndex(field);
    if (index < 0)
        throw ReportError(QStringLiteral("Campo \"%1\" de \"%2\" não encontrado no conjunto de dados.")
                              .arg(field, user->objectName()));
    // Replaces an entry that no longer matched. A failed lookup has already thrown, so no negative
    // index is cached.
    m_fieldIndex.insert(key, index);
    return index;
}

QVariant Generator::fieldValue(const DataTextComponent &component)
{
    platform::db::DataSet *ds = component.dataSet();
    if (!ds)
        throw ReportError(QStringLiteral("O elemento \"%1\" não está ligado a um conjunto de dados.")
                              .arg(component.objectName()));
    // A closed or empty data set is no error: the invalid value returned is one readNumber
    // rejects.
    if (!ds->isActive() || ds->isEmpty() || ds->currentRow() < 0) return {};
    return ds->valueAt(ds->currentRow(), fieldIndex(ds, component.dataField(), &component));
}

}  // namespace platform::report
