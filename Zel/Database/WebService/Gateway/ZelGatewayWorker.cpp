/*
 * mContext is moved to the thread before it starts, so work posted to it runs in that thread's
 * event loop.
 */
#include "Zel/Database/WebService/Gateway/ZelGatewayWorker.h"

#include <QMetaObject>

TZelGatewayWorker::TZelGatewayWorker() {
    mContext.moveToThread(&mThread);
    mThread.start();
}

TZelGatewayWorker::~TZelGatewayWorker() {
    if (mThread.isRunning()) {
        // The quit is queued behind earlier work, so that work runs before wait returns.
        Post([] { QThread::currentThread()->quit(); });
        mThread.wait();
    }
}

void TZelGatewayWorker::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(&mContext, std::move(work), Qt::QueuedConnection);
}

void TZelGatewayWorker::Retire(std::function<void()> last) {
    Post([last = std::move(last)] {
        last();
        QThread::currentThread()->quit();
    });
}

void PostTo(QObject* receiver, std::function<void()> work) {
    QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
}
