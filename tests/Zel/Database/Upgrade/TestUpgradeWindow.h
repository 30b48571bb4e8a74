#pragma once
// An upgrade window for tests: keeps its lines and progress, answers
// questions as told, and counts how it was used.
#include "Zel/Database/Upgrade/ZelUpgradeWindow.h"
#include "tests/support/TestLog.h"

class TTestUpgradeWindow : public IZelUpgradeWindow {
public:
    TTestLog Main;
    TTestLog SQL;
    TZelProgressValues Bar;
    QStringList Questions;
    bool Answer = false;
    int Shown = 0;
    int Ended = 0;
    bool Waited = false;

    void ShowUpgradeWindow() override { ++Shown; }
    IZelLog* MainLog() override { return &Main; }
    IZelLog* SQLLog() override { return &SQL; }
    IZelProgress* Progress() override { return &Bar; }
    bool AskYes(const QString& question) override {
        Questions << question;
        return Answer;
    }
    void EndUpgradeWindow(bool wait) override {
        ++Ended;
        Waited = wait;
    }
};

// Makes the window the upgrade window, and records the messages shown, for
// as long as it lives.
class TTestUpgradeUserInterface {
public:
    TTestUpgradeUserInterface();
    ~TTestUpgradeUserInterface();
    TTestUpgradeUserInterface(const TTestUpgradeUserInterface&) = delete;
    TTestUpgradeUserInterface& operator=(const TTestUpgradeUserInterface&) = delete;

    TTestUpgradeWindow Window;
    QStringList Messages;
};
