/*
 * Keeps the one print-or-preview hook of the process and builds a node's report subtitle from its
 * tree parts.
 */
#include "Zel/Report/ZelReportSubject.h"

namespace {
// A function-local static is built on first use, so the hook can be set during start-up before
// other statics exist.
TZelPrintOrPreviewMethod& printOrPreviewMethod() {
    static TZelPrintOrPreviewMethod method;
    return method;
}
}  // namespace

QString ZelReportSubtitle(const QStringList& partsFromNodeUp) {
    QString subtitle;
    for (const QString& part : partsFromNodeUp) {
        const QString name = part.trimmed();
        if (name.isEmpty() || name == u"Företag" || name == u"Fastigheter") continue;
        // Prepending makes node-first input read outermost first: {"Hus 3", "Norr"} gives "Norr,
        // Hus 3, ".
        subtitle.prepend(name + QStringLiteral(", "));
    }
    return subtitle;
}

void SetPrintOrPreviewMethod(TZelPrintOrPreviewMethod method) { printOrPreviewMethod() = std::move(method); }

bool PrintOrPreviewZelReport(const TZelReportKindMapper& mapper, const TZelReportSubject& subject, bool preview) {
    const TZelPrintOrPreviewMethod& method = printOrPreviewMethod();
    // An unset hook gives false without running anything.
    return method && method(mapper, subject, preview);
}
