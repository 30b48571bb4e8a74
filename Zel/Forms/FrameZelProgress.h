#pragma once
// A progress bar that long-running work moves through IZelProgress.
#include "Zel/Core/ZelLog.h"

#include <QWidget>

class QProgressBar;

class TFrameZelProgress : public QWidget, public IZelProgress {
    Q_OBJECT
public:
    explicit TFrameZelProgress(QWidget* parent = nullptr);

    bool GetVisible() const override;
    void SetVisible(bool visible) override;
    int GetMin() const override;
    void SetMin(int value) override;
    int GetMax() const override;
    void SetMax(int value) override;
    int GetPosition() const override;
    void SetPosition(int value) override;
    // One step, never beyond the maximum; the window repaints at once even
    // while the caller keeps the GUI thread busy.
    void Progress() override;

    QProgressBar* ProgressBar = nullptr;
};
