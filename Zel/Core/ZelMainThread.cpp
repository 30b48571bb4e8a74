/*
 * Tells whether the caller runs on the main thread and raises an internal error otherwise. The
 * answer holds both before the application object exists and after it does.
 */
#include "Zel/Core/ZelMainThread.h"

#include "Zel/Core/ZelErrors.h"

#include <QCoreApplication>
#include <QThread>

#include <thread>

namespace {
// Initialised before main, on the thread that starts the process.
const std::thread::id kProcessThread = std::this_thread::get_id();
}  // namespace

bool OnMainThread() {
    // Once an application object exists, its thread is the main one, even if it differs from the
    // thread that started the process.
    if (const QCoreApplication* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == kProcessThread;
}

void RequireMainThread(const char* what) {
    if (!OnMainThread())
        throw EZelInternalError(QStringLiteral("Internt fel: ") + QString::fromUtf8(what) +
                                QStringLiteral(" används utanför huvudtråden"));
}
