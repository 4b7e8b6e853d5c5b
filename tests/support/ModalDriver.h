#pragma once
// Drives modal windows in tests: each expectation waits for the next window of a class to be shown and
// then acts on it from inside the window's own event loop (after the window's own queued start-up
// work). A window that no expectation waits for is recorded and rejected, so a test never hangs on an
// unexpected box. Only windows shown while the driver lives count: make it after the windows the test
// itself opens, just before the action that brings up the box.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

namespace testsupport {

class ModalDriver : public QObject {
public:
    ModalDriver() { qApp->installEventFilter(this); }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

    // When the next window that is a W shows, runs action(window).
    template <typename W>
    void expect(std::function<void(W *)> action)
    {
        m_pending.push_back({[](QWidget *w) { return qobject_cast<W *>(w) != nullptr; },
                             [action](QWidget *w) { action(qobject_cast<W *>(w)); }});
    }

    // Expects a message box: records its text, then presses OK.
    void expectMessage(QString *text = nullptr)
    {
        expect<QMessageBox>([this, text](QMessageBox *box) {
            m_messages << box->text();
            if (text) *text = box->text();
            box->accept();
        });
    }

    bool allHandled() const { return m_pending.empty(); }
    int pendingCount() const { return int(m_pending.size()); }
    QStringList messages() const { return m_messages; }
    // Windows that were shown with no expectation waiting: "<class>: <title or text>".
    QStringList unexpected() const { return m_unexpected; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || !qobject_cast<QDialog *>(widget) || widget->testAttribute(Qt::WA_DontShowOnScreen))
            return false;
        if (!m_pending.empty() && m_pending.front().matches(widget)) {
            auto act = m_pending.front().act;
            m_pending.pop_front();
            later(widget, [act, widget] { act(widget); });
        } else {
            // Still open when the loop comes round: nobody expected it, so it is noted and closed.
            QPointer<ModalDriver> self(this);
            later(widget, [self, widget] {
                if (!self) return;
                const auto *box = qobject_cast<QMessageBox *>(widget);
                self->m_unexpected << QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(": ")
                                    + (box ? box->text() : widget->windowTitle());
                static_cast<QDialog *>(widget)->reject();
            });
        }
        return false;
    }

private:
    struct Expectation {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> act;
    };

    // Acts once the window is the top modal window and two turns of the event loop have passed, so
    // that the window's own work queued while it was shown (and any box that work opened) comes first.
    static void later(QWidget *widget, std::function<void()> fn, int turns = 2)
    {
        QPointer<QWidget> guard(widget);
        QMetaObject::invokeMethod(qApp, [guard, fn, turns] {
            if (!guard || !guard->isVisible()) return;
            if (turns > 1 || QApplication::activeModalWidget() != guard) later(guard, fn, qMax(1, turns - 1));
            else fn();
        }, Qt::QueuedConnection);
    }

    std::deque<Expectation> m_pending;
    QStringList m_messages;
    QStringList m_unexpected;
};

}  // namespace testsupport
