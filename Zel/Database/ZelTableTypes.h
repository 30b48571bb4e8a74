#pragma once
// The table types: the number of each kind of record (50 to 231), written
// wherever a row refers to a row of any table (companion rows, journal notes,
// attributes, locks) and used as the key object of the table's key counter.
// Kept as a table sorted by name, built once.
#include <QStringView>

// Builds the table at start. Running it a second time is the internal error
// "Internt fel: InitDatabaseStructureType har redan körts". Lookups that come
// first (a tool or a test without the start-up) build the table themselves.
void InitDatabaseStructureType();
bool DatabaseStructureTypeInitialized();

// The table type code of a table (the name compared without regard to case,
// as the server does), or -1 for a table that has none.
int GetTableTypeCode(QStringView tableName);
