#include "Zel/Forms/ZelSoapCallProgress.h"

#include "Zel/Forms/FrameZelProgress.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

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
    QObject::connect(mDialog.get(), &QDialog::rejected, mDialog.get(), [this] { cancel(); });  // Esc, the close box
}

TZelSoapCallProgress::~TZelSoapCallProgress() = default;

void TZelSoapCallProgress::CallStarted(const QString& operation, std::function<void()> cancelCall) {
    mCancelCall = std::move(cancelCall);
    mDialog->setToolTip(operation);
    mDialog->show();
    mDialog->raise();
}

void TZelSoapCallProgress::CallEnded() {
    mCancelCall = nullptr;
    mDialog->hide();
}

void TZelSoapCallProgress::cancel() {
    mCancelled = true;
    // Taken first: the call's end clears it while it runs.
    if (const std::function<void()> cancelCall = std::exchange(mCancelCall, nullptr)) cancelCall();
}
