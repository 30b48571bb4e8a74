#pragma once
// Windows that are created once, on first use, and kept for the rest of the
// run. They are deleted when the application object goes, before the widget
// system is torn down.
#include <QPointer>
#include <QWidget>

void KeepUntilApplicationEnds(QWidget* window);

// True on the thread of a QApplication: the only place windows may be used.
bool OnWidgetThread();

// onCreate prepares the window once, right after it is created.
template <class T>
T& ProcessWindow(void (*onCreate)(T&) = nullptr) {
    static QPointer<T> window;
    if (!window) {
        window = new T();
        KeepUntilApplicationEnds(window);
        if (onCreate) onCreate(*window);
    }
    return *window;
}
