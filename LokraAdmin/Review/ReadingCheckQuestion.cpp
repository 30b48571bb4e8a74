/*
 * Builds the confirmation text for readings that fail checks. Each reading's checks are evaluated
 * with the given rules. The first ten flagged readings are listed with their place and check
 * names, and the rest are counted in a closing line.
 */
#include "LokraAdmin/Review/ReadingCheckQuestion.h"

#include "LokraAdmin/Review/ReadingInfo.h"

#include <QStringList>

namespace {
constexpr int kNamedAtMost = 10;

QString readingLine(const TReadingInfo& info, const TReadingChecks& checks) {
    QStringList place;
    // Blank parts are skipped, so a reading with no estate name gets no leading ", ".
    for (const QString& part : {info.EstateName(), info.CounterName(), info.ReadingDate()})
        if (!part.trimmed().isEmpty()) place << part.trimmed();
    return QStringLiteral("• %1: %2").arg(place.join(QStringLiteral(", ")), checks.Names());
}
}  // namespace

QString FlaggedReadingsQuestion(const std::vector<TReadingInfo*>& readings, const TReadingCheckRules& rules,
                                const QString& goOn) {
    QStringList lines;
    int flagged = 0;
    for (const TReadingInfo* info : readings) {
        const TReadingChecks checks = info->Checks(rules);
        if (!checks.Any()) continue;
        // Every flagged reading is counted, but only the first ten get a line. With 13 flagged,
        // ten lines are followed by "… och 3 till".
        if (++flagged <= kNamedAtMost) lines << readingLine(*info, checks);
    }
    // An empty result tells the caller that no question is needed.
    if (flagged == 0) return QString();
    if (flagged > kNamedAtMost) lines << QStringLiteral("… och %1 till").arg(flagged - kNamedAtMost);
    const QString head = flagged == 1 ? QStringLiteral("1 avläsning har flaggor:")
                                      : QStringLiteral("%1 avläsningar har flaggor:").arg(flagged);
    return head + u'\n' + lines.join(u'\n') + QStringLiteral("\n\n") + goOn;
}
