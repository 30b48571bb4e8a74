#pragma once
// The change history of readings: every status change and every correction
// leaves a journal note on the reading (subject "Historik", by the current
// user, now), written in the same transaction as the change itself.
#include "Zel/Records/ZelJournalNote.h"

#include <QList>
#include <QString>

class TReading;

// "Status: <old name> → <new name>".
QString ReadingStatusChangeText(int fromStatusCode, int toStatusCode);
// One line per field the correction changed, e.g. "Avläsning: 1234 → 1243".
QList<TZelJournalLine> ReadingEditHistory(const TReading& before, const TReading& after);
// Writes the lines as history notes on their readings, in one statement;
// throws EZelError when the database refuses.
void WriteReadingHistory(const QList<TZelJournalLine>& lines);
