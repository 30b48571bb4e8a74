/*
 * Wraps a window-modal QProgressDialog in a callback that the executor and painter call with each
 * status. The callback sets the label, lets events run and returns false once the user has pressed
 * "Avbryt".
 */
#include "Zel/Report/Forms/ZelReportProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

TZelReportProgressWindow::TZelReportProgressWindow(QWidget* parent)
    : mDialog(std::make_unique<QProgressDialog>(QString(), QStringLiteral("Avbryt"), 0, 0, parent)) {
    mDialog->setWindowTitle(QStringLiteral("Status"));
    mDialog->setWindowModality(Qt::WindowModal);
    mDialog->setMinimumDuration(500);
    mDialog->setAutoReset(false);
}

TZelReportProgressWindow::~TZelReportProgressWindow() = default;

TZelReportProgress TZelReportProgressWindow::Progress() {
    // The callback holds the raw dialog pointer, so it must not be called after this window is
    // destroyed.
    return [dialog = mDialog.get()](const QString& status) {
        dialog->setLabelText(status);
        dialog->setValue(0);  // shows the window once the run has taken half a second
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    };
}
