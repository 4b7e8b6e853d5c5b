#pragma once
// Answers the next modal dialog of a class from inside its event loop (tests of code that opens it).
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

template <typename W>
void answerNextDialog(std::function<void(W *)> action, int timeoutMs = 20000)
{
    auto timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, waited, action, timeoutMs] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if ((*waited += 10) > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}
