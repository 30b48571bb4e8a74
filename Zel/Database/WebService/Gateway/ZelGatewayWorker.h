#pragma once
// A thread of the gateway that does one thing's work in the order it is
// posted: a session's statements on its own database connection, or the
// password checks. The event loop that posts never waits for it; answers
// come back as work posted to an object of the event loop's thread.
#include <QObject>
#include <QThread>

#include <functional>

class TZelGatewayWorker {
public:
    TZelGatewayWorker();
    // Ends the thread after the work posted so far, and waits for it.
    ~TZelGatewayWorker();
    TZelGatewayWorker(const TZelGatewayWorker&) = delete;
    TZelGatewayWorker& operator=(const TZelGatewayWorker&) = delete;

    // Runs work on the worker's thread, after what was posted before.
    void Post(std::function<void()> work);
    // Ends the thread after last (and what was posted before) without waiting.
    void Retire(std::function<void()> last);
    bool Finished() const { return mThread.isFinished(); }

private:
    QThread mThread;
    QObject mContext;  // lives in mThread: what is posted to it runs there
};

// Runs work on receiver's thread (the gateway's event loop); dropped when receiver is gone.
void PostTo(QObject* receiver, std::function<void()> work);
