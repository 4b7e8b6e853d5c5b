#pragma once
// The widgets made while it lives. Every QWidget announces itself from its constructor with a
// QEvent::Create sent through the application, which an application-wide event filter sees.
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace testsupport {

class WidgetCreations : public QObject {
public:
    WidgetCreations() { QCoreApplication::instance()->installEventFilter(this); }
    ~WidgetCreations() override { QCoreApplication::instance()->removeEventFilter(this); }

    qsizetype count() const { return m_made.size(); }
    // What each one is now: its class and name, or "(destroyed)".
    QString describe() const
    {
        QStringList what;
        for (const QPointer<QObject> &w : m_made)
            what << (w ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       : QStringLiteral("(destroyed)"));
        return what.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Create && watched->isWidgetType()) m_made << watched;
        return false;
    }

private:
    QList<QPointer<QObject>> m_made;
};

}  // namespace testsupport
