#pragma once
// LokraAdmin on the demo data set: both databases filled by lokra-db demo and
// the mobile web-service simulator on them, found through the settings'
// environment overrides as scripts/run-demo wires it. The program then starts
// with CommandLine() on a fresh current user and settings store.
#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/ProductTestDatabases.h"

#include <QStringList>

#include <memory>

class TLokraAdminDemoRun {
public:
    // What a test of the whole program sets up once: the settings store in
    // settingsFolder, the program's user interface, and message boxes that
    // answer "Avbryt" and leave their texts in messages.
    static void PrepareProgram(const QString& settingsFolder, QStringList& messages);

    // The databases (named after name) filled for the date; raises when the
    // demo data or the simulator cannot be made.
    explicit TLokraAdminDemoRun(const QString& name, const QString& date = QStringLiteral("2024-05-20"));
    ~TLokraAdminDemoRun();

    const TProductTestDatabases& Databases() const { return mDatabases; }
    TLokraMobileSimProcess& Sim() { return *mSim; }
    // The program's parameters on these databases; sets them as the command
    // line and frees the current user and the settings store of a run before.
    void PrepareStart() const;

private:
    TProductTestDatabases mDatabases;
    std::unique_ptr<TLokraMobileSimProcess> mSim;
};
