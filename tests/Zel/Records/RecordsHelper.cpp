// A second client for the tests that need two processes on one database.
//   keys N          draws N journal keys and prints one per line
//   contend USER R  takes and releases one journal lock R times as USER,
//                   counting the times it found another holder inside
//   hold USER       takes the lock, prints "locked" and waits to be killed
// The connection arguments follow after "--".
#include "RecordsDatabase.h"
#include "tests/support/ProductTestDatabases.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelCommon.h"

#include <QThread>

#include <cstdio>

namespace {
constexpr int kLockedJournal = 1;

std::unique_ptr<TZelJournal> lockedJournal() {
    auto journal = TZelJournal::New();
    journal->ZelJournalCode = kLockedJournal;
    return journal;
}

int drawKeys(int count) {
    auto journal = TZelJournal::New();
    for (int i = 0; i < count; ++i) {
        if (!journal->GetNextPrimaryKey()) return 2;
        std::printf("%d\n", journal->ZelJournalCode);
    }
    return 0;
}

// Counts the holders inside the lock with a shared probe row.
int contend(int rounds) {
    auto journal = lockedJournal();
    int violations = 0;
    for (int round = 0; round < rounds; ++round) {
        while (!journal->GetLock()) QThread::yieldCurrentThread();
        if (GetSQLInteger("update LockProbe set Holders=Holders+1 returning Holders") != 1) ++violations;
        if (!ExecuteSQL("update LockProbe set Holders=Holders-1")) return 2;
        journal->ReleaseLock();
    }
    std::printf("violations %d\n", violations);
    return 0;
}

int hold() {
    if (!lockedJournal()->GetLock()) return 3;
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}
}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const int split = static_cast<int>(arguments.indexOf("--"));
    if (split < 1 || !TProductTestDatabases::ConnectHelper(arguments.mid(split + 1))) return 1;
    const QString mode = arguments[0];
    if (mode == "keys") return drawKeys(arguments.value(1).toInt());
    SetCurrentUserID(arguments.value(1).toInt());
    if (mode == "contend") return contend(arguments.value(2).toInt());
    if (mode == "hold") return hold();
    return 1;
}
