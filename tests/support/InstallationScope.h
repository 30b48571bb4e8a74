#pragma once
// The process's installation parameters as they were, back at the end of a
// scope in which a test changes them (InstallationParameters() is one
// process-wide object).
#include "Zel/Core/InstallationParameters.h"

class TInstallationScope {
public:
    TInstallationScope() : mSaved(InstallationParameters()) {}
    ~TInstallationScope() { InstallationParameters() = mSaved; }
    TInstallationScope(const TInstallationScope&) = delete;
    TInstallationScope& operator=(const TInstallationScope&) = delete;

    TInstallationParameters* operator->() const { return &InstallationParameters(); }

private:
    TInstallationParameters mSaved;
};
