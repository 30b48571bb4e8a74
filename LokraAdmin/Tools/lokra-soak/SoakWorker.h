#pragma once
// One simulated administrator (a process of its own): logged in as a user
// of its own, it approves, corrects, removes and sends readings of the demo
// data to Kvarn, one command at a time, until the time is up. Whatever
// fails it goes on, as the program does. Deliveries whose outcome it cannot
// know (left at rsDeliveryUnconfirmed, or cut off by a lost connection) are
// written to its journal, one "unconfirmed CODE" or "doubt CODE" a line.
// Prints its figures at the end: "commands N failed N lost N memory START END" (kB).
#include <QString>

struct TSoakWorkerOptions {
    int Number = 1;
    int Seconds = 60;
    QString Journal;
    QString ProductDSN, KvarnDSN;
    QString ServiceHost;  // the mobile web service, "http://127.0.0.1:PORT"
};

int RunSoakWorker(const TSoakWorkerOptions& options);
