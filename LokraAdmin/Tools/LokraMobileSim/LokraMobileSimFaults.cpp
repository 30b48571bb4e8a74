/*
 * Maps failure modes to and from their rule names and picks the failure, if any, that a SOAP call
 * should suffer. ParseRule turns "MODE[:OPERATION[:N]]" text into a rule. Match walks the rules
 * given to SetRules, in list order, for each call.
 */
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimFaults.h"

namespace {
// The one table of mode names, used both ways: ModeName searches it by value, ParseRule by name,
// and the error text lists the names in this order.
const std::pair<TLokraSimFailMode, const char*> kModes[] = {
    {TLokraSimFailMode::Fault, "fault"},
    {TLokraSimFailMode::Drop, "drop"},
    {TLokraSimFailMode::DropAfter, "drop-after"},
    {TLokraSimFailMode::Stall, "stall"},
    {TLokraSimFailMode::Garbage, "garbage"},
    {TLokraSimFailMode::Deep, "deep"},
    {TLokraSimFailMode::Huge, "huge"},
    {TLokraSimFailMode::HugeStream, "huge-stream"},
};
}  // namespace

QString TLokraMobileSimFaults::ModeName(TLokraSimFailMode mode) {
    for (const auto& [value, name] : kModes)
        if (value == mode) return QString::fromLatin1(name);
    return QString();
}

std::optional<TLokraSimFailRule> TLokraMobileSimFaults::ParseRule(const QString& text, QString& error) {
    const QStringList parts = text.split(u':');
    TLokraSimFailRule rule;
    bool known = false;
    for (const auto& [value, name] : kModes)
        if (parts[0] == QLatin1String(name)) {
            rule.Mode = value;
            known = true;
        }
    // An empty OPERATION counts as any, so "drop::3" fails the third SOAP call whatever its
    // operation.
    rule.Operation = parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : QStringLiteral("*");
    bool numberOk = true;
    if (parts.size() > 2) rule.Call = parts[2].toInt(&numberOk);
    if (!known || !numberOk || rule.Call < 0 || parts.size() > 3) {
        QStringList names;
        for (const auto& [value, name] : kModes) names << QString::fromLatin1(name);
        error = QStringLiteral("not a failure rule (MODE[:OPERATION[:N]], MODE %1): %2").arg(names.join(u'|'), text);
        return std::nullopt;
    }
    return rule;
}

std::optional<TLokraSimFailMode> TLokraMobileSimFaults::Match(const QString& operation, int call,
                                                              int operationCall) const {
    for (const TLokraSimFailRule& rule : mRules) {
        const bool anyOperation = rule.Operation == u"*";
        if (!anyOperation && rule.Operation != operation) continue;
        const int count = anyOperation ? call : operationCall;
        // The first rule in list order that fits wins. With "fault:LokraGetRoutes:2", only the
        // second LokraGetRoutes call fails, whatever number that call has overall.
        if (rule.Call == 0 || rule.Call == count) return rule.Mode;
    }
    return std::nullopt;
}
