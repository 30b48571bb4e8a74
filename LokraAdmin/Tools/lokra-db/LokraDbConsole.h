#pragma once
// What lokra-db writes: lines on stdout (errors on stderr), and the upgrade
// window of a program without windows.
#include "Zel/Database/Upgrade/ZelUpgradeWindow.h"

class TLokraDbConsoleLog : public TZelLogBase {
public:
    // Error lines (red) go to stderr, the rest to stdout; a disabled log drops every line.
    explicit TLokraDbConsoleLog(bool enabled = true) : mEnabled(enabled) {}
    using TZelLogBase::LogText;
    void LogText(const QString& infoText, TZelColor colour, bool newLine) override;

private:
    bool mEnabled;
};

// The main log on the console, no SQL log, questions answered on the
// terminal (no when stdin is not one), nothing to wait for at the end.
class TLokraDbUpgradeWindow : public IZelUpgradeWindow {
public:
    void ShowUpgradeWindow() override {}
    IZelLog* MainLog() override { return &mMainLog; }
    IZelLog* SQLLog() override { return &mSQLLog; }
    IZelProgress* Progress() override { return &mProgress; }
    bool AskYes(const QString& question) override;
    void EndUpgradeWindow(bool) override {}

private:
    TLokraDbConsoleLog mMainLog;
    TLokraDbConsoleLog mSQLLog{false};
    TZelProgressValues mProgress;
};

// Messages, the log window and the upgrade window of the layers below go to the console.
void InstallLokraDbConsole();

void PrintLine(const QString& text);
void PrintError(const QString& text);
