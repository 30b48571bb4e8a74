#include "Zel/Core/ZelLog.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLog, "lokra.log")

namespace {
// Stands in for the log window where there is none: plain lines in the Qt log.
class TZelCategoryLog : public TZelLogBase {
public:
    void LogText(const QString& infoText, TZelColor colour, bool) override {
        if (colour == clRed)
            qCWarning(lcLog).noquote() << infoText;
        else
            qCInfo(lcLog).noquote() << infoText;
    }
    using TZelLogBase::LogText;
};

TZelLogWindowProvider& provider() {
    static TZelLogWindowProvider p;
    return p;
}
}  // namespace

void SetLogWindowProvider(TZelLogWindowProvider newProvider) { provider() = std::move(newProvider); }

IZelLog* LogWindow(bool show) {
    if (provider()) {
        if (IZelLog* log = provider()(show)) return log;
    }
    static TZelCategoryLog fallback;
    return &fallback;
}
