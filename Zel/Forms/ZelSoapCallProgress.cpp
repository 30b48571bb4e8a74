/*
 * Implements two SOAP call watchers that register themselves through their TZelSoapCallWatch
 * member and keep a stack of cancel functions for the calls now waiting. TZelSoapCallProgress
 * shows its own modal dialog for each call, hides it when the outermost call ends, and on "Avbryt"
 * or reject runs every cancel and stays cancelled. TZelSoapCallCancel gets the same cancels from a
 * QProgressDialog's canceled signal and reports the dialog's wasCanceled.
 */
#include "Zel/Forms/ZelSoapCallProgress.h"

#include "Zel/Forms/FrameZelProgress.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

const char* const TZelSoapCallProgress::WindowName = "ProgressServiceCall";

TZelSoapCallProgress::TZelSoapCallProgress(QWidget* parent, const QString& text)
    : mDialog(std::make_unique<QDialog>(parent)), mWatch(*this) {
    mDialog->setObjectName(QLatin1String(WindowName));
    mDialog->setWindowTitle(QStringLiteral("Status"));
    mDialog->setWindowModality(Qt::ApplicationModal);
    mLabel = new QLabel(text, mDialog.get());
    mProgress = new TFrameZelProgress(mDialog.get());
    mProgress->ProgressBar->setRange(0, 0);  // no steps to count: a running bar
    mButtonCancel = new QPushButton(QStringLiteral("Avbryt"), mDialog.get());
    mButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(mButtonCancel);
    auto* layout = new QVBoxLayout(mDialog.get());
    layout->addWidget(mLabel);
    layout->addWidget(mProgress);
    layout->addLayout(buttons);
    mDialog->setMinimumWidth(360);
    QObject::connect(mButtonCancel, &QPushButton::clicked, mDialog.get(), [this] { cancel(); });
    // Rejecting (Esc or the close box) cancels just as the button does.
    QObject::connect(mDialog.get(), &QDialog::rejected, mDialog.get(), [this] { cancel(); });  // Esc, the close box
}

TZelSoapCallProgress::~TZelSoapCallProgress() = default;

void TZelSoapCallProgress::CallStarted(const QString& operation, std::function<void()> cancelCall) {
    // Calls nest, so their cancels are stacked, and the inner call's cancel is pushed last.
    mCancelCalls.push_back(std::move(cancelCall));
    mDialog->setToolTip(operation);
    mDialog->show();
    mDialog->raise();
}

void TZelSoapCallProgress::CallEnded() {
    mCancelCalls.pop_back();
    // The dialog stays up until the outermost waiting call ends.
    if (mCancelCalls.empty()) mDialog->hide();
}

void TZelSoapCallProgress::cancel() {
    // The flag is never reset, so Cancelled stays true for the watcher's lifetime.
    mCancelled = true;
    // Each only asks its wait to end; the calls end (CallEnded) after this returns.
    for (const std::function<void()>& cancelCall : mCancelCalls) cancelCall();
}

TZelSoapCallCancel::TZelSoapCallCancel(QProgressDialog& dialog) : mDialog(dialog), mWatch(*this) {
    // The lambda captures this, so the destructor disconnects it, because the dialog may outlive
    // the watcher.
    mConnection = QObject::connect(&mDialog, &QProgressDialog::canceled, &mDialog, [this] {
        for (const std::function<void()>& cancelCall : mCancelCalls) cancelCall();
    });
}

TZelSoapCallCancel::~TZelSoapCallCancel() { QObject::disconnect(mConnection); }

bool TZelSoapCallCancel::Cancelled() const { return mDialog.wasCanceled(); }

void TZelSoapCallCancel::CallStarted(const QString&, std::function<void()> cancelCall) {
    mCancelCalls.push_back(std::move(cancelCall));
}

// Pops the cancel of the call that ends, the innermost one.
void TZelSoapCallCancel::CallEnded() { mCancelCalls.pop_back(); }
