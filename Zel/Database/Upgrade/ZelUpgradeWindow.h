#pragma once
// The window the structure upgrade shows while it runs: a main log, a log
// of the SQL it runs, a progress bar, a yes/no question, and the end where
// the user reads the log and closes the window. The widget layer installs
// its window; a tool installs one of its own. Without one the lines go to
// the log window and every question is answered no.
#include "Zel/Core/ZelLog.h"

#include <functional>

class IZelUpgradeWindow {
public:
    virtual ~IZelUpgradeWindow() = default;
    virtual void ShowUpgradeWindow() = 0;
    virtual IZelLog* MainLog() = 0;
    virtual IZelLog* SQLLog() = 0;
    virtual IZelProgress* Progress() = 0;
    // True only for yes.
    virtual bool AskYes(const QString& question) = 0;
    // The work is done: the user may close the window now. With wait the
    // call returns once he has; without, the window closes at once.
    virtual void EndUpgradeWindow(bool wait) = 0;
};

using TZelUpgradeWindowProvider = std::function<IZelUpgradeWindow*()>;
void SetUpgradeWindowProvider(TZelUpgradeWindowProvider provider);
// Created by the provider on first use.
IZelUpgradeWindow& UpgradeWindow();

// A progress that only keeps its values, for places without a bar.
class TZelProgressValues : public IZelProgress {
public:
    bool GetVisible() const override { return mVisible; }
    void SetVisible(bool visible) override { mVisible = visible; }
    int GetMin() const override { return mMin; }
    void SetMin(int value) override { mMin = value; }
    int GetMax() const override { return mMax; }
    void SetMax(int value) override { mMax = value; }
    int GetPosition() const override { return mPosition; }
    void SetPosition(int value) override { mPosition = value; }
    // One step forward, never beyond the maximum.
    void Progress() override {
        if (mPosition < mMax) ++mPosition;
    }

private:
    bool mVisible = true;
    int mMin = 0;
    int mMax = 100;
    int mPosition = 0;
};
