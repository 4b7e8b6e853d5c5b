#pragma once
// One run of a report: goes through the data sets, fires the handlers, lays the bands out and hands
// them to the paginator, which fills the pages of a Document. Internal to the engine.
#include "platform/report/Chunk.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"

#include <QDate>
#include <QLocale>

namespace platform::report {

// Receives laid-out bands in order: the paginator (main report), a sub-report's stack, a group
// kept together.
class BandSink {
public:
    virtual ~BandSink() = default;
    virtual void place(Chunk &&chunk) = 0;
    // A group asks for a new page (ignored where pages do not apply).
    virtual void breakPage() {}
};

// Thrown by the page handler to end a run after the last page that a page range asks for.
struct RunComplete {};

class Generator {
public:
    using PageHandler = std::function<void(int index)>;  // a page was added to the document
    Generator(Report &report, Document &document, PageHandler pageDone);
    ~Generator();

    void run();

    // Used by the layout and the paginator.
    Report &report() { return m_report; }
    Document &document() { return m_document; }
    TextMetrics &metrics() { return m_metrics; }
    QString dateText() const { return m_dateText; }
    const QLocale &locale() const { return m_locale; }  // the process locale when the run started
    QVariant fieldValue(const DataTextComponent &component);
    // Fires a page band's handlers and lays it out across the column; empty when hidden.
    Chunk printPageBand(Band *band);
    // Runs a sub-report into one chunk as wide as `width`, from x mm.
    Chunk runChild(ChildReport &child, double x, double width);
    void pageDone(int index) { m_pageDone(index); }
    void checkCancel() const;

private:
    struct BodyState;
    void runBody(ReportBody &body, double x, double width, BandSink &sink);
    // `mark`: the outline entry that starts with the band (placed alone when the band is hidden).
    void printBand(Band *band, double x, double width, BandSink &sink, OutlineMark *mark = nullptr);
    int fieldIndex(platform::db::DataSet *dataSet, const QString &field, const QObject *user);
    void accumulate(const QList<DBCalc *> &calcs);

    Report &m_report;
    Document &m_document;
    PageHandler m_pageDone;
    TextMetrics m_metrics;
    QString m_dateText;
    QLocale m_locale;
    QHash<QPair<const platform::db::DataSet *, QString>, int> m_fieldIndex;
};

// Lays a band out into a chunk: components in order, shifts, stretching, text lines.
class BandLayout {
public:
    explicit BandLayout(Generator &generator) : m_gen(generator) {}
    Chunk layoutBand(Band &band, double x, double width);

private:
    double layoutComponents(const QList<Component *> &components, double ox, double oy, Chunk &out);
    void layoutComponent(Component &component, double x, double y, Chunk &out, double &finalHeight);
    void addText(const TextComponent &component, const QString &text, const QRectF &box, Chunk &out,
                 quint8 extraFlags = 0);
    void addMemo(const DBMemo &memo, const QString &text, const QRectF &box, Chunk &out, double &finalHeight);
    QString textOf(Component &component);

    Generator &m_gen;
    double m_right = 0;  // mm: the band's right edge (its column's), which no text grows past
};

}  // namespace platform::report
