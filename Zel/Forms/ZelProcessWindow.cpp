/*
 * Keeps process-wide windows in a static list of guarded pointers and deletes them through a Qt
 * post routine when the application object is destroyed. The routine is registered once per
 * application.
 */
#include "Zel/Forms/ZelProcessWindow.h"

#include <QApplication>
#include <QList>
#include <QThread>

namespace {
QList<QPointer<QWidget>>& windows() {
    static QList<QPointer<QWidget>> list;
    return list;
}
bool gCleanupRegistered = false;

// Runs from the application object's destructor.
void deleteWindows() {
    // The list is emptied first so that later registrations start a new list. Pointers to windows
    // that are already deleted are null, and deleting null does nothing.
    const QList<QPointer<QWidget>> list = std::exchange(windows(), {});
    for (const QPointer<QWidget>& window : list) delete window.data();
    // Clearing the flag lets the next application register the routine again.
    gCleanupRegistered = false;
}
}  // namespace

void KeepUntilApplicationEnds(QWidget* window) {
    windows().append(window);
    if (!gCleanupRegistered) {
        qAddPostRoutine(deleteWindows);
        gCleanupRegistered = true;
    }
}

bool OnWidgetThread() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication (none, or only a QCoreApplication) no thread counts as the widget
    // thread.
    return app && QThread::currentThread() == app->thread();
}
