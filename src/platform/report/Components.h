#pragma once
// What a band holds: texts (labels, data texts, data memos, running sums, system variables), lines,
// filled shapes, pictures, regions that group other components, and inline sub-reports.
//
// Units and ownership: a component is created with its container (a Band or a Region) as QObject
// parent, which owns it; its geometry is in millimetres relative to the container's top-left corner.
// The component's objectName is its name in the layout (ppLabel20, ...).
//
// Visibility: a hidden component prints nothing but keeps its box, so nothing around it moves.
#include "platform/db/DataSet.h"
#include "platform/report/PageModel.h"

#include <QFont>
#include <QObject>
#include <QPointer>

namespace platform::report {

class Group;
class ChildReport;

class Component : public QObject {
    Q_OBJECT
public:
    enum class Kind { Label, DBText, DBMemo, DBCalc, SystemVariable, Line, Shape, Image, Region, SubReport };

    Kind kind() const { return m_kind; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &mm) { m_geometry = mm; }
    void setGeometry(double left, double top, double width, double height) { m_geometry = {left, top, width, height}; }
    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }

    // Printed again at the top of every page onto which its band runs over.
    bool reprintOnOverflow() const { return m_reprintOnOverflow; }
    void setReprintOnOverflow(bool on) { m_reprintOnOverflow = on; }

    // Moves down by as much as `target` grows (a stretching memo, region or sub-report laid out
    // before this component, in the same container).
    Component *shiftRelativeTo() const { return m_shiftRelativeTo; }
    void setShiftRelativeTo(Component *target) { m_shiftRelativeTo = target; }

    // Free for the layout's own bookkeeping; the engine never reads it.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Component(Kind kind, QObject *container);

private:
    Kind m_kind;
    QRectF m_geometry;
    bool m_visible = true;
    bool m_reprintOnOverflow = false;
    QPointer<Component> m_shiftRelativeTo;
    int m_tag = 0;
};

// A text in one font, colour and horizontal alignment. Text stands at the top of its box.
class TextComponent : public Component {
    Q_OBJECT
public:
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFont(const QString &family, double pointSize, bool bold = false, bool italic = false);
    void setFontSize(double pointSize) { m_font.setPointSizeF(pointSize); }
    FontSpec fontSpec() const;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment & Qt::AlignHorizontal_Mask; }

    // The box's width follows the text (single line): a left-aligned text grows to the right, a
    // right-aligned one to the left, a centred one both ways. Without it a text wider than its box is
    // clipped at the box.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

protected:
    TextComponent(Kind kind, QObject *container);

private:
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false;
};

class Label : public TextComponent {
    Q_OBJECT
public:
    explicit Label(QObject *container, const QString &name = {}, const QString &caption = {});
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    QString m_caption;
};

// A text bound to a field of a data set: the value of its current row when the band is printed.
// Numbers may carry a display format ("#,0;-#,0", "#,0.000;-#,0.000"), written with the process
// locale's separators; dates print dd/MM/yyyy.
class DataTextComponent : public TextComponent {
    Q_OBJECT
public:
    platform::db::DataSet *dataSet() const { return m_dataSet; }
    QString dataField() const { return m_dataField; }
    void setDataField(platform::db::DataSet *dataSet, const QString &field)
    {
        m_dataSet = dataSet;
        m_dataField = field;
    }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

protected:
    DataTextComponent(Kind kind, QObject *container);

private:
    QPointer<platform::db::DataSet> m_dataSet;
    QString m_dataField;
    QString m_displayFormat;
};

class DBText : public DataTextComponent {
    Q_OBJECT
public:
    explicit DBText(QObject *container, const QString &name = {});
};

// A multi-line text bound to a field. Lines break at blanks (a word longer than the box is broken
// where it must, so nothing is lost) and at line breaks in the value. With stretch, the box grows
// downward to hold every line and may run over onto the next pages; without it, lines below the box
// are not printed.
class DBMemo : public DataTextComponent {
    Q_OBJECT
public:
    explicit DBMemo(QObject *container, const QString &name = {});
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

private:
    bool m_stretch = true;
};

// A running sum of a field over the rows that its report has gone through. It starts again at 0 when
// its reset group starts a new group, or, without a reset group, when its report (or sub-report)
// starts. Null values and values that are not numbers add nothing.
class DBCalc : public DataTextComponent {
    Q_OBJECT
public:
    explicit DBCalc(QObject *container, const QString &name = {});
    Group *resetGroup() const { return m_resetGroup; }
    void setResetGroup(Group *group) { m_resetGroup = group; }
    double value() const { return m_value; }

    // Engine side.
    void reset() { m_value = 0; }
    void add(double value) { m_value += value; }

private:
    QPointer<Group> m_resetGroup;
    double m_value = 0;
};

class SystemVariable : public TextComponent {
    Q_OBJECT
public:
    enum class Variable {
        Date,        // the date the run started, in the report's short date format (dd/MM/yyyy)
        PageNumber,  // number of the page it prints on, counted over the whole report
    };
    explicit SystemVariable(QObject *container, const QString &name = {}, Variable variable = Variable::Date);
    Variable variable() const { return m_variable; }
    void setVariable(Variable variable) { m_variable = variable; }

private:
    Variable m_variable;
};

// A straight line along one edge of its box.
class Line : public Component {
    Q_OBJECT
public:
    enum class Position { Top, Bottom, Left, Right };
    explicit Line(QObject *container, const QString &name = {});
    Position position() const { return m_position; }
    void setPosition(Position position) { m_position = position; }
    double weight() const { return m_weight; }  // points
    void setWeight(double points) { m_weight = points; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

private:
    Position m_position = Position::Top;
    double m_weight = 0.75;
    QColor m_color = Qt::black;
};

// A rectangle filled with one colour, without outline.
class Shape : public Component {
    Q_OBJECT
public:
    explicit Shape(QObject *container, const QString &name = {});
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color) { m_brushColor = color; }

private:
    QColor m_brushColor = Qt::white;
};

// A picture stretched to fill its box (aspect ratio not kept).
class Image : public Component {
    Q_OBJECT
public:
    explicit Image(QObject *container, const QString &name = {});
    // Reads a picture (PNG, JPEG, BMP, GIF, ...) from bytes and keeps its own copy. Bytes that are not
    // a readable picture leave the image empty and return false; lastError() says why.
    bool loadFromData(const QByteArray &bytes);
    void setPicture(const QImage &picture) { m_picture = picture; }
    void clear() { m_picture = QImage(); }
    const QImage &picture() const { return m_picture; }
    bool isEmpty() const { return m_picture.isNull(); }
    QString lastError() const { return m_lastError; }

private:
    QImage m_picture;
    QString m_lastError;
};

// A box that holds other components (their geometry is relative to the region). A stretching region
// grows or shrinks with what its components grow; components shifted relative to it follow.
class Region : public Component {
    Q_OBJECT
public:
    explicit Region(QObject *container, const QString &name = {});
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    QList<Component *> components() const;

private:
    bool m_stretch = false;
};

// A child report printed inline as part of its band: its title, groups, detail and summary bands run
// over its own data set, from the first row to the last, and take as much height as they need (across
// pages). Its width is the width of the component. It has no page header or footer of its own.
class SubReport : public Component {
    Q_OBJECT
public:
    explicit SubReport(QObject *container, const QString &name = {});
    ChildReport *report() const { return m_report; }

private:
    ChildReport *m_report;
};

}  // namespace platform::report
