/*
 * Reads and writes secrets in the desktop keyring through qtkeychain jobs, each run to its end
 * before the call returns, and installs this store as the process's secret store. A timeout or a
 * keyring error becomes an EZelError.
 */
#include "Zel/Keyring/ZelKeychain.h"

#include "Zel/Core/ZelErrors.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int kWaitMs = 10000;

// Runs the job to its end; false when the keyring does not answer in time.
bool run(QKeychain::Job& job) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // Never the fallback into a plain settings file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The loop ends at the job's end or after kWaitMs, whichever comes first.
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished] { finished = true; });
    job.start();
    // A job that already finished inside start() skips the loop.
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

EZelError keyringError(const QString& reason) {
    return EZelError(QStringLiteral("Nyckelringet svarade inte som väntat: ") + reason);
}
}  // namespace

TZelKeychain::TZelKeychain(const QString& service) : mService(service) {}

std::optional<QString> TZelKeychain::ReadSecret(const QString& key) {
    QKeychain::ReadPasswordJob job(mService);
    job.setKey(key);
    if (!run(job)) throw keyringError(QStringLiteral("inget svar"));
    // A missing entry is not an error: it gives no value.
    if (job.error() == QKeychain::EntryNotFound) return std::nullopt;
    if (job.error() != QKeychain::NoError) throw keyringError(job.errorString());
    return job.textData();
}

void TZelKeychain::WriteSecret(const QString& key, const QString& value) {
    QKeychain::WritePasswordJob job(mService);
    job.setKey(key);
    job.setTextData(value);
    if (!run(job)) throw keyringError(QStringLiteral("inget svar"));
    if (job.error() != QKeychain::NoError) throw keyringError(job.errorString());
}

void InstallZelKeychain(const QString& service) { SetZelSecretStore(std::make_shared<TZelKeychain>(service)); }
