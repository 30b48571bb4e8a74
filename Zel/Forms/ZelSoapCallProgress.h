#pragma once
// The window a command shows while it waits for a web service: what it
// waits for, a running progress bar and "Avbryt". For its lifetime it is the
// thread's SOAP call watcher (Zel/Services/ZelSoapCallWatch.h): each call
// shows it, and "Avbryt" (or closing it) ends the waiting call and makes the
// command's later calls fail at once, each with "… avbröts av användaren".
// It is application-modal while shown, so that no other command starts in
// the meantime, and the rest of the program repaints and runs its timers.
//
//   const TZelSoapCallProgress progress(this, QStringLiteral("Hämtar versioner…"));
#include "Zel/Services/ZelSoapCallWatch.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QLabel;
class QProgressDialog;
class QPushButton;
class QWidget;
class TFrameZelProgress;

class TZelSoapCallProgress : public IZelSoapCallWatcher {
public:
    TZelSoapCallProgress(QWidget* parent, const QString& text);
    ~TZelSoapCallProgress() override;
    TZelSoapCallProgress(const TZelSoapCallProgress&) = delete;
    TZelSoapCallProgress& operator=(const TZelSoapCallProgress&) = delete;

    bool Cancelled() const override { return mCancelled; }
    void CallStarted(const QString& operation, std::function<void()> cancel) override;
    void CallEnded() override;

    static const char* const WindowName;  // "ProgressServiceCall", the window's object name

private:
    void cancel();

    std::unique_ptr<QDialog> mDialog;
    QLabel* mLabel = nullptr;
    TFrameZelProgress* mProgress = nullptr;
    QPushButton* mButtonCancel = nullptr;
    // The cancels of the calls that wait, innermost last: a timer's call may
    // nest inside a waiting one, and "Avbryt" ends them all.
    std::vector<std::function<void()>> mCancelCalls;
    bool mCancelled = false;
    const TZelSoapCallWatch mWatch;  // last: unset before the window goes
};

// The same for a progress window that a command shows itself to count its
// steps: its "Avbryt" also ends the call that waits, and the command's later
// calls fail at once. The window must be application-modal (input reaches it
// while a call waits).
class TZelSoapCallCancel : public IZelSoapCallWatcher {
public:
    explicit TZelSoapCallCancel(QProgressDialog& dialog);
    ~TZelSoapCallCancel() override;
    TZelSoapCallCancel(const TZelSoapCallCancel&) = delete;
    TZelSoapCallCancel& operator=(const TZelSoapCallCancel&) = delete;

    bool Cancelled() const override;
    void CallStarted(const QString& operation, std::function<void()> cancel) override;
    void CallEnded() override;

private:
    QProgressDialog& mDialog;
    QMetaObject::Connection mConnection;
    std::vector<std::function<void()>> mCancelCalls;  // as TZelSoapCallProgress's
    const TZelSoapCallWatch mWatch;
};
