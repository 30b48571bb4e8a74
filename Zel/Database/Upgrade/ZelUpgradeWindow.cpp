/*
 * Supplies the upgrade window. The installed provider is asked on every call, and a fallback is
 * used when there is none or it returns null. The fallback's main log is the log window, its SQL
 * lines are dropped and its progress only keeps values.
 */
#include "Zel/Database/Upgrade/ZelUpgradeWindow.h"

namespace {
class TZelDiscardLog : public TZelLogBase {
public:
    using TZelLogBase::LogText;
    void LogText(const QString&, TZelColor, bool) override {}
};

class TZelUpgradeWithoutWindow : public IZelUpgradeWindow {
public:
    void ShowUpgradeWindow() override {}
    IZelLog* MainLog() override { return LogWindow(false); }
    IZelLog* SQLLog() override { return &mSQLLog; }
    IZelProgress* Progress() override { return &mProgress; }
    // With no one to ask, every question is answered no.
    bool AskYes(const QString&) override { return false; }
    void EndUpgradeWindow(bool) override {}

private:
    TZelDiscardLog mSQLLog;
    TZelProgressValues mProgress;
};

TZelUpgradeWindowProvider& provider() {
    static TZelUpgradeWindowProvider p;
    return p;
}
}  // namespace

void SetUpgradeWindowProvider(TZelUpgradeWindowProvider newProvider) { provider() = std::move(newProvider); }

IZelUpgradeWindow& UpgradeWindow() {
    if (provider()) {
        if (IZelUpgradeWindow* window = provider()()) return *window;
    }
    static TZelUpgradeWithoutWindow withoutWindow;
    return withoutWindow;
}
