#pragma once
// Bands, groups and the body that a report and a sub-report share.
#include "platform/report/Components.h"

#include <functional>

namespace platform::report {

class Band : public QObject {
    Q_OBJECT
public:
    enum class Type { PageHeader, Title, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
    // Handlers run on the caller's thread in the middle of a run; they may change captions, fonts and
    // visibility, move data sets, and throw (the run then stops and the error reaches the caller).
    using Handler = std::function<void(Band *sender)>;

    Band(Type type, QObject *parent);

    Type type() const { return m_type; }

    // Design height in mm. A band that may grow takes the height its stretching components need
    // (memos, regions, sub-reports), and may run over several pages; otherwise the height is fixed and
    // what lies below it is cut off.
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    bool mayGrow() const { return m_mayGrow; }
    void setMayGrow(bool on) { m_mayGrow = on; }

    // A hidden band is not printed and takes no room; its handlers do not run.
    bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }

    // Order in a run: beforePrint, then beforeGenerate, then the band is laid out. Both run once each
    // time the band is printed (a page header: once per page).
    void setBeforePrint(Handler handler) { m_beforePrint = std::move(handler); }
    void setBeforeGenerate(Handler handler) { m_beforeGenerate = std::move(handler); }
    const Handler &beforePrint() const { return m_beforePrint; }
    const Handler &beforeGenerate() const { return m_beforeGenerate; }

    QList<Component *> components() const;

private:
    Type m_type;
    double m_height = 0;
    bool m_mayGrow = false;
    bool m_visible = true;
    Handler m_beforePrint;
    Handler m_beforeGenerate;
};

// A group breaks when the value of its field changes from one row of the report's data set to the
// next (the rows arrive sorted for it); a break of an outer group breaks every inner group too. Its
// header prints before the first row of each group, its footer after the last. A group header is
// not printed again when a group runs over onto the next page.
class Group : public QObject {
    Q_OBJECT
public:
    Group(const QString &breakField, QObject *parent);

    QString breakField() const { return m_breakField; }
    Band *header() const { return m_header; }
    Band *footer() const { return m_footer; }

    // Each group starts on a new page (not when the page holds nothing yet). Main report only.
    bool newPage() const { return m_newPage; }
    void setNewPage(bool on) { m_newPage = on; }
    // The whole group, header to footer, goes to the next page when it does not fit on this one but
    // fits on an empty page.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool on) { m_keepTogether = on; }

    // A group of the main report with an outline caption gives the document an outline entry each
    // time it starts, on the page where its header lands; the caption is asked for with the data
    // set on the group's first row. Its level is the number of outlined groups around it.
    using OutlineCaption = std::function<QString()>;
    const OutlineCaption &outlineCaption() const { return m_outlineCaption; }
    void setOutlineCaption(OutlineCaption caption) { m_outlineCaption = std::move(caption); }

private:
    QString m_breakField;
    Band *m_header;
    Band *m_footer;
    bool m_newPage = false;
    bool m_keepTogether = false;
    OutlineCaption m_outlineCaption;
};

// Title, groups, detail and summary over one data set. The title prints before the first row, the
// detail once per row, the summary after the last row. An empty or closed data set prints the title
// and the summary only.
class ReportBody : public QObject {
    Q_OBJECT
public:
    explicit ReportBody(QObject *parent = nullptr);

    platform::db::DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(platform::db::DataSet *dataSet) { m_dataSet = dataSet; }

    Band *title() const { return m_title; }
    Band *detail() const { return m_detail; }
    Band *summary() const { return m_summary; }

    // Adds a group inside the groups added before it (the first one is the outermost).
    Group *addGroup(const QString &breakField, const QString &name = {});
    QList<Group *> groups() const { return m_groups; }

private:
    QPointer<platform::db::DataSet> m_dataSet;
    Band *m_title;
    Band *m_detail;
    Band *m_summary;
    QList<Group *> m_groups;
};

// The report of a SubReport component.
class ChildReport : public ReportBody {
    Q_OBJECT
public:
    explicit ChildReport(QObject *parent) : ReportBody(parent) {}
};

}  // namespace platform::report
