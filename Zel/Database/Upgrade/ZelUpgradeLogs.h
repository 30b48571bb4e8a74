#pragma once
// Where an upgrade reports: its main log, the log of the SQL it runs and
// its progress bar. Any of them may be missing.
#include "Zel/Core/ZelLog.h"

struct TZelUpgradeLogs {
    IZelLog* MainLog = nullptr;
    IZelLog* SQLLog = nullptr;
    IZelProgress* Progress = nullptr;

    void Step() const {
        if (Progress) Progress->Progress();
    }
    void Log(const QString& text) const {
        if (MainLog) MainLog->LogText(text);
    }
    void LogError(const QString& text) const {
        if (MainLog) MainLog->LogText(true, text);
    }
};
