#pragma once
// The batches of an SQL script: a line that, upper-cased and without
// surrounding blanks, reads "GO" ends a batch; the lines of a batch are
// each preceded by CR LF. Batches without anything but blanks are left out,
// so is a blank tail after the last "GO".
#include <QStringList>

QStringList SplitSQLBatches(const QString& script);
