#pragma once
// A log that keeps its lines, for tests of what code reports.
#include "Zel/Core/ZelLog.h"

#include <QStringList>

class TTestLog : public TZelLogBase {
public:
    QStringList Lines;

    using TZelLogBase::LogText;
    void LogText(const QString& infoText, TZelColor, bool) override { Lines << infoText; }

    bool Contains(const QString& part) const {
        for (const QString& line : Lines)
            if (line.contains(part)) return true;
        return false;
    }
};

// Makes a TTestLog the log window for as long as it lives.
class TTestLogWindow {
public:
    TTestLogWindow() {
        SetLogWindowProvider([this](bool) { return &Log; });
    }
    ~TTestLogWindow() { SetLogWindowProvider(nullptr); }
    TTestLogWindow(const TTestLogWindow&) = delete;
    TTestLogWindow& operator=(const TTestLogWindow&) = delete;

    TTestLog Log;
};
