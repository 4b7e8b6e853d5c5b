/*
 * Builds the object tree of a report layout: bodies hold groups and bands, while bands and regions
 * hold components. QObject parentage takes the place of a separate component list, so creating a
 * component with a band as parent both hands over ownership and places it there. Asking a band or
 * region for its components scans its children afresh in creation order, and layout and painting
 * follow that order. Pictures are decoded when they are loaded, not when they are printed.
 */
#include "platform/report/Components.h"

#include "platform/report/Band.h"

#include <QBuffer>
#include <QImageReader>

namespace platform::report {

Component::Component(Kind kind, QObject *container) : QObject(container), m_kind(kind) {}

TextComponent::TextComponent(Kind kind, QObject *container)
    : Component(kind, container), m_font(QStringLiteral("Arial"))
{
    m_font.setPointSizeF(10);
}

void TextComponent::setFont(const QString &family, double pointSize, bool bold, bool italic)
{
    // Starts from a fresh QFont, so attributes set earlier through the QFont overload, such as
    // underline, are dropped.
    m_font = QFont(family);
    m_font.setPointSizeF(pointSize);
    m_font.setBold(bold);
    m_font.setItalic(italic);
}

FontSpec TextComponent::fontSpec() const
{
    return FontSpec{m_font.family(), m_font.pointSizeF(), m_font.bold(), m_font.italic()};
}

Label::Label(QObject *container, const QString &name, const QString &caption)
    : TextComponent(Kind::Label, container), m_caption(caption)
{
    setObjectName(name);
}

DataTextComponent::DataTextComponent(Kind kind, QObject *container) : TextComponent(kind, container) {}

DBText::DBText(QObject *container, const QString &name) : DataTextComponent(Kind::DBText, container)
{
    setObjectName(name);
}

DBMemo::DBMemo(QObject *container, const QString &name) : DataTextComponent(Kind::DBMemo, container)
{
    setObjectName(name);
}

DBCalc::DBCalc(QObject *container, const QString &name) : DataTextComponent(Kind::DBCalc, container)
{
    setObjectName(name);
}

SystemVariable::SystemVariable(QObject *container, const QString &name, Variable variable)
    : TextComponent(Kind::SystemVariable, container), m_variable(variable)
{
    setObjectName(name);
}

Line::Line(QObject *container, const QString &name) : Component(Kind::Line, container)
{
    setObjectName(name);
}

Shape::Shape(QObject *container, const QString &name) : Component(Kind::Shape, container)
{
    setObjectName(name);
}

Image::Image(QObject *container, const QString &name) : Component(Kind::Image, container)
{
    setObjectName(name);
}

bool Image::loadFromData(const QByteArray &bytes)
{
    // Clearing both first means a failed load leaves no earlier picture behind, and a successful
    // one no earlier error.
    m_picture = QImage();
    m_lastError.clear();
    if (bytes.isEmpty()) {
        m_lastError = QStringLiteral("A imagem está vazia.");
        return false;
    }
    QByteArray copy = bytes;  // the reader needs a device; the image keeps no reference to it
    QBuffer buffer(&copy);
    // The reader opens the closed buffer itself and picks the format from the content, since none
    // is given.
    QImageReader reader(&buffer);
    QImage picture = reader.read();
    if (picture.isNull()) {
        m_lastError = QStringLiteral("A imagem não pôde ser lida: %1.").arg(reader.errorString());
        return false;
    }
    m_picture = picture;
    return true;
}

Region::Region(QObject *container, const QString &name) : Component(Kind::Region, container)
{
    setObjectName(name);
}

static QList<Component *> componentsOf(const QObject *container)
{
    QList<Component *> list;
    // Takes direct children only: components inside a region belong to that region, and children
    // that are not components are skipped.
    for (QObject *child : container->children())
        if (auto *component = qobject_cast<Component *>(child)) list.append(component);
    return list;
}

QList<Component *> Region::components() const { return componentsOf(this); }

SubReport::SubReport(QObject *container, const QString &name)
    : Component(Kind::SubReport, container), m_report(new ChildReport(this))
{
    setObjectName(name);
}

Band::Band(Type type, QObject *parent) : QObject(parent), m_type(type) {}

QList<Component *> Band::components() const { return componentsOf(this); }

// Header and footer exist from the start as the group's own children, so they are deleted with it.
Group::Group(const QString &breakField, QObject *parent)
    : QObject(parent), m_breakField(breakField), m_header(new Band(Band::Type::GroupHeader, this)),
      m_footer(new Band(Band::Type::GroupFooter, this))
{
}

ReportBody::ReportBody(QObject *parent)
    : QObject(parent), m_title(new Band(Band::Type::Title, this)), m_detail(new Band(Band::Type::Detail, this)),
      m_summary(new Band(Band::Type::Summary, this))
{
}

// The body owns the new group, so the returned pointer must not outlive the body; m_groups keeps
// the order of the calls.
Group *ReportBody::addGroup(const QString &breakField, const QString &name)
{
    auto *group = new Group(breakField, this);
    group->setObjectName(name);
    m_groups.append(group);
    return group;
}

}  // namespace platform::report
