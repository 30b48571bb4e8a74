#pragma once
// The soak: a cluster of its own with the demo data set, the mobile
// web-service simulator with a plan of failures, N administrators
// (SoakWorker.h) at work for the given time, meanwhile pg_terminate_backend
// of random connections of theirs and one restart of the server. At the end
// the checks: every reading at status 8 that got there during the run has
// its Kvarn row and one sync-log entry more; no reading was delivered twice;
// every reading at status 99 is one whose outcome a worker could not know;
// no record lock and no login row is left; no connection of the program
// remains; each worker's memory at the end against its start. 0 only when
// nothing was lost or doubled.
#include <QString>

struct TSoakOptions {
    int Administrators = 4;
    int Seconds = 600;
    int Scale = 1;
};

int RunSoak(const TSoakOptions& options);
