#pragma once
// The window a long report run shows: "Status" with the page being laid out
// or printed ("Genererar sida 3", "Skriver ut sida 3") and "Avbryt", which
// ends the run quietly. It lets the window's events run between pages.
#include "Zel/Report/ZelReportExecutor.h"

#include <memory>

class QProgressDialog;
class QWidget;

class TZelReportProgressWindow {
public:
    explicit TZelReportProgressWindow(QWidget* parent);
    ~TZelReportProgressWindow();
    TZelReportProgressWindow(const TZelReportProgressWindow&) = delete;
    TZelReportProgressWindow& operator=(const TZelReportProgressWindow&) = delete;

    // For the executor; false once the user has cancelled.
    TZelReportProgress Progress();

private:
    std::unique_ptr<QProgressDialog> mDialog;
};
