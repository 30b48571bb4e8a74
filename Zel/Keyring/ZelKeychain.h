#pragma once
// The workstation's keyring (the desktop's secret service through
// qtkeychain) as the program's secret store. Each call waits for the keyring
// in a local event loop that excludes user input, at most a few seconds.
#include "Zel/Core/ZelSecretStore.h"

class TZelKeychain : public IZelSecretStore {
public:
    // service: the name the secrets are filed under (the company and program).
    explicit TZelKeychain(const QString& service);

    std::optional<QString> ReadSecret(const QString& key) override;
    void WriteSecret(const QString& key, const QString& value) override;

private:
    QString mService;
};

// Installs the keyring of company/program as the process's secret store.
void InstallZelKeychain(const QString& service);
