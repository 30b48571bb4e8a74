#pragma once
// Runs a step on a modal window once it is up, for tests that open dialogs
// with exec(): the step is queued before the call that opens the window.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs step once a modal window of type T is up (for about five seconds at most).
template <class T = QDialog>
void WhenModal(std::function<void(T*)> step, int tries = 500) {
    QTimer::singleShot(10, [step = std::move(step), tries]() mutable {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(modal);
        } else if (tries > 0) {
            WhenModal<T>(std::move(step), tries - 1);
        } else {
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            QFAIL("the window did not come");
        }
    });
}
