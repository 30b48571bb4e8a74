#pragma once
// Guards for the connection switches of the calling thread's database. Each
// guard changes its switch for its lifetime and then puts back the state it
// found, the switch's one level of history included: guards nest in any
// order, and a Restore* pair around them still restores what it saved.
#include "Zel/Database/ZelDatabase.h"

class TZelSwitchGuard {
public:
    TZelSwitchGuard(const TZelSwitchGuard&) = delete;
    TZelSwitchGuard& operator=(const TZelSwitchGuard&) = delete;

protected:
    TZelSwitchGuard(TZelSwitchKind kind, bool value);
    ~TZelSwitchGuard();

private:
    TZelSwitchKind mKind;
    TZelDatabase* mDatabase;  // the one changed; nothing is put back on another
    TZelSwitchState mFound{};
};

class TZelHideSQLErrors : public TZelSwitchGuard {
public:
    TZelHideSQLErrors() : TZelSwitchGuard(TZelSwitchKind::ShowSQLErrors, false) {}
};

class TZelShowSQLErrors : public TZelSwitchGuard {
public:
    TZelShowSQLErrors() : TZelSwitchGuard(TZelSwitchKind::ShowSQLErrors, true) {}
};

class TZelUseNullIntegers : public TZelSwitchGuard {
public:
    explicit TZelUseNullIntegers(bool useNull) : TZelSwitchGuard(TZelSwitchKind::UseNullIntegers, useNull) {}
};

class TZelUseNullDoubles : public TZelSwitchGuard {
public:
    explicit TZelUseNullDoubles(bool useNull) : TZelSwitchGuard(TZelSwitchKind::UseNullDoubles, useNull) {}
};

class TZelAllowMultipleStatements : public TZelSwitchGuard {
public:
    TZelAllowMultipleStatements() : TZelSwitchGuard(TZelSwitchKind::MultipleStatements, true) {}
};

// Selects the alternate (back-office) connection, then the one that was selected before.
class TZelAlternateConnection {
public:
    TZelAlternateConnection();
    ~TZelAlternateConnection();
    TZelAlternateConnection(const TZelAlternateConnection&) = delete;
    TZelAlternateConnection& operator=(const TZelAlternateConnection&) = delete;

private:
    TZelDatabase* mDatabase;
    bool mFoundAlternate = false;
};
