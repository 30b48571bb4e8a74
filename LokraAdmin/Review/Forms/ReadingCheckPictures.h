#pragma once
// The pictures of the reading checks (Images/checks, carried as resources):
// one per check, and the row picture that lists shows, the pictures of all a
// reading's checks side by side in the order of AllReadingChecks.
#include "LokraAdmin/Review/ReadingChecks.h"

#include <QIcon>
#include <QSize>

QIcon ReadingCheckIcon(TReadingCheck check);
// Empty for a reading without checks. Made once per combination.
QIcon ReadingChecksIcon(const TReadingChecks& checks);
// The size of the row picture of the given number of checks at 16 pixels each.
QSize ReadingChecksIconSize(int count);
