/*
 * Shared behaviour of report kinds: creation through a class reference, fallbacks for the subtitle
 * and list name, shortened paper texts, and routing a filled table to the run's device.
 */
#include "Zel/Report/ZelReportKind.h"

#include "Zel/Report/ZelReportDeviceRave.h"
#include "Zel/Report/ZelReportTable.h"

std::unique_ptr<TZelReportKind> TZelReportKindClass::Create() const {
    std::unique_ptr<TZelReportKind> kind = mFactory();
    // Configured before the caller ever sees the kind.
    kind->ConfigureReportKind();
    return kind;
}

TZelReportKind::~TZelReportKind() = default;

QString TZelReportKind::ReportNameSub() const {
    return mReportNameSub.isEmpty() ? mSubject.ReportNameSub : mReportNameSub;
}

QString TZelReportKind::ReportTypeName() const {
    // Cached on the first call in a mutable field, so a later ReportName change is no longer seen.
    if (mReportTypeName.isEmpty()) mReportTypeName = ReportName();
    return mReportTypeName;
}

QString TZelReportKind::PaperText(const QString& text, int length) const {
    if (CurrentIsXLS() || text.size() <= length) return text;
    // If the cut would end on a high surrogate it is one shorter: with length 20 and a high
    // surrogate at index 19, 19 characters are kept.
    return text.left(text.at(length - 1).isHighSurrogate() ? length - 1 : length);
}

void TZelReportKind::WriteTable(TZelReportTable& table) {
    TZelReportDevice* device = ZelReportDevice();
    if (!device) return;
    // Without direct printing or without its printer the table goes straight to the device;
    // otherwise it is built as an element document, detached again, and printed onto the printer.
    if (!device->RavePrinting() || !device->ReportPrinter()) {
        table.SetReportDevice(device);
        table.RefreshOutput();
        return;
    }
    TZelReportDeviceRave document;
    table.SetReportDevice(&document);
    table.RefreshOutput();
    table.SetReportDevice(nullptr);
    document.RavePrint(*device->ReportPrinter());
}
