#pragma once
// The few kinds of element the R20 layout is made of, each created in one call with its name, box
// (mm, relative to its band or region), font and alignment. Internal to the layout's sources.
#include "platform/report/Components.h"

namespace r20::layout {

using namespace platform::report;

inline const QString kFamily = QStringLiteral("Arial");  // the engine draws it with Liberation Sans
inline constexpr double kWidth = 184.6;                   // the report's one column
inline const QColor kHeadingGrey(239, 239, 239);          // backgrounds of headings and totals
inline const QColor kCodeGrey(238, 238, 238);             // the "R20" box

inline const QString kInteger = QStringLiteral("#,0;-#,0");
inline const QString kWeight = QStringLiteral("#,0.000;-#,0.000");
// The day of a date, without the time of day an ERP may hold: a date and time do not fit the columns.
inline const QString kDay = QStringLiteral("dd/MM/yyyy");

struct Font {
    double size;
    bool bold = false;
    bool italic = false;
};

// A text box `left` to `right` mm, one line of its font high.
template <class T>
T *textBox(QObject *container, const QString &name, double left, double right, double top, Font font,
           Qt::Alignment alignment)
{
    auto *text = new T(container, name);
    text->setFont(kFamily, font.size, font.bold, font.italic);
    text->setAlignment(alignment);
    // A line of Liberation Sans is 1.15 em; the box holds it with a little room below.
    text->setGeometry(left, top, right - left, font.size * 25.4 / 72.0 * 1.2);
    return text;
}

inline Label *label(QObject *container, const QString &name, const QString &caption, double left, double right,
                    double top, Font font, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *l = textBox<Label>(container, name, left, right, top, font, alignment);
    l->setCaption(caption);
    return l;
}

template <class T>
T *data(QObject *container, const QString &name, platform::db::DataSet *dataSet, const QString &field, double left,
        double right, double top, Font font, Qt::Alignment alignment = Qt::AlignLeft, const QString &format = {})
{
    auto *t = textBox<T>(container, name, left, right, top, font, alignment);
    t->setDataField(dataSet, field);
    t->setDisplayFormat(format);
    return t;
}

// A running sum of `field` over `dataSet`, started again when `reset` breaks (never, when null).
inline DBCalc *sum(QObject *container, const QString &name, platform::db::DataSet *dataSet, const QString &field,
                   Group *reset, double left, double right, double top, Font font, const QString &format)
{
    auto *calc = data<DBCalc>(container, name, dataSet, field, left, right, top, font, Qt::AlignRight, format);
    calc->setResetGroup(reset);
    return calc;
}

// A horizontal line at `top`, from `left` to `right`.
inline Line *hline(QObject *container, const QString &name, double left, double right, double top)
{
    auto *l = new Line(container, name);
    l->setGeometry(left, top, right - left, 0.3);
    l->setPosition(Line::Position::Top);
    return l;
}

inline Shape *shape(QObject *container, const QString &name, double left, double top, double width, double height,
                    const QColor &color)
{
    auto *s = new Shape(container, name);
    s->setGeometry(left, top, width, height);
    s->setBrushColor(color);
    return s;
}

}  // namespace r20::layout
