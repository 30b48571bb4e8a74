#pragma once
// Whether running a statement again is harmless: a query that reads only.
#include <QString>

// True for a single select, values, table or show statement that names no
// data-changing or locking keyword anywhere (texts included, to err on the
// safe side). A function with side effects called from a select cannot be
// seen here; such statements belong in procedure calls.
bool SQLStatementIsReadOnly(const QString& sql);
