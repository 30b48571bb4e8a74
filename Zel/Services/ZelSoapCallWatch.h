#pragma once
// Lets the user end a SOAP call that waits. While a watcher is set on the
// thread (TZelSoapCallWatch), each call tells it when it starts and ends, and
// its wait lets user input through: the watcher shows a window of its own
// that keeps input from the others, and its cancel ends the call at once with
// an EZelSoapError of kind Cancelled. Once the watcher says it was cancelled,
// later calls under it fail at once without sending anything, so that one
// "Avbryt" ends the whole command and not only its first call.
#include <QString>

#include <functional>

class IZelSoapCallWatcher {
public:
    virtual ~IZelSoapCallWatcher() = default;
    virtual bool Cancelled() const = 0;
    // They pair up, and nest when a timer's call runs while another waits.
    // cancel ends the call; it must not be called after its CallEnded.
    virtual void CallStarted(const QString& operation, std::function<void()> cancel) = 0;
    virtual void CallEnded() = 0;
};

// Sets the thread's watcher for its lifetime and the one before it again at its end.
class TZelSoapCallWatch {
public:
    explicit TZelSoapCallWatch(IZelSoapCallWatcher& watcher);
    ~TZelSoapCallWatch();
    TZelSoapCallWatch(const TZelSoapCallWatch&) = delete;
    TZelSoapCallWatch& operator=(const TZelSoapCallWatch&) = delete;

private:
    IZelSoapCallWatcher* mPrevious;
};

// The calling thread's watcher; null for none.
IZelSoapCallWatcher* CurrentSoapCallWatcher();
