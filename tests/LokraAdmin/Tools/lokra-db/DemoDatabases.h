#pragma once
// The demo databases of a test program: a product database at the newest
// structure and a back-office database (TProductTestDatabases), filled once
// at scale 1 with seed 7 for the day 2024-05-20.
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"

#include <QStringList>

struct TDemoDatabases {
    QString Product;  // database names
    QString Kvarn;
    // Connection strings, as the program and lokra-db take a data source.
    QString ProductDsn() const;
    QString KvarnDsn() const;
};

// Filled on first use; null names when making or filling them failed (reported as a test failure).
const TDemoDatabases& FilledDemoDatabases();

// RunDemoCommand on the demo databases with the date above and the extra arguments.
int RunDemo(const QStringList& extra);

// One value of the first row, as the superuser.
QString DemoValue(const QString& database, const QString& sql);
