#pragma once
// The question a command asks once before it approves or sends readings that
// fail a check: how many, which (place, counter, date and the checks), and
// whether to go on.
#include "LokraAdmin/Review/ReadingChecks.h"

#include <QString>

#include <vector>

class TReadingInfo;

// "3 avläsningar har flaggor:\n…\n\nGodkänn ändå?" with goOn as the last
// line; empty when no reading fails a check. At most ten readings are named.
QString FlaggedReadingsQuestion(const std::vector<TReadingInfo*>& readings, const TReadingCheckRules& rules,
                                const QString& goOn);
