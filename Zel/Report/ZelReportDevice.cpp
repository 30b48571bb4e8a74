/*
 * Gives the report-device base its do-nothing defaults and the direct-print device. The base's
 * table and text calls are empty, except that the two value calls fall back to AddTableColumn and
 * AddText with the printed text, so a device that overrides only those still gets numbers, per
 * cents and dates as text. The direct-print device forwards texts, headers and breaks to
 * ReportPrinter while one is set, and does nothing while it is null, as after the default
 * constructor.
 */
#include "Zel/Report/ZelReportDevice.h"

#include "Zel/Report/ZelReportPrinter.h"

// Integer arithmetic truncates: red is 166 + 89 * 60 / 100 = 166 + 53 = 219.
QColor ZelReportTitleColor() {
    const auto towardWhite = [](int channel) { return channel + (255 - channel) * 60 / 100; };
    return QColor(towardWhite(166), towardWhite(202), towardWhite(240));
}

TZelReportDevice::~TZelReportDevice() = default;

void TZelReportDevice::AddHeader(const QString&, const QString&, int, bool, bool, int) {}
void TZelReportDevice::StartTable(const QString&, bool) {}
void TZelReportDevice::SetTableDefaultMinWidthFirstColumn(double) {}
void TZelReportDevice::SetTableDefaultMinWidthAllButFirstColumn(double) {}
void TZelReportDevice::SetTableAllButFirstColumnSameWidth(bool) {}
void TZelReportDevice::SetTableFont(const QString&, int) {}
void TZelReportDevice::SetTableFitInPageWidth(bool) {}
void TZelReportDevice::SetTableRowLines(int) {}
void TZelReportDevice::AddTableColumn(const QString&) {}
void TZelReportDevice::AddTableColumnValue(const QString& text, const TZelReportValue&) { AddTableColumn(text); }
void TZelReportDevice::AddTablePrintNewPageHeader(TPrintNewPageHeader) {}
void TZelReportDevice::AddText(const QString&) {}
void TZelReportDevice::AddTextValue(const QString& text, const TZelReportValue&) { AddText(text); }
void TZelReportDevice::FlushStringBuffer(const QString&, int, bool, bool) {}

// The indication flag stays set for the columns that follow until it is changed again.
void TZelReportDevice::AddTableColumnWithIndication(const QString& value, bool indication) {
    SetNextTableColumnIndication(indication);
    AddTableColumn(value);
}

// Keeps only the address of printer, which must outlive the device.
TZelReportDeviceRavePrinting::TZelReportDeviceRavePrinting(TZelReportPrinter& printer) : TZelReportDevice(true) {
    SetReportPrinter(&printer);
}

void TZelReportDeviceRavePrinting::AddHeader(const QString& header, const QString&, int, bool, bool, int) {
    AddText(header);
}

void TZelReportDeviceRavePrinting::NewLine() {
    if (ReportPrinter()) ReportPrinter()->NewLine();
}

void TZelReportDeviceRavePrinting::NewPage() {
    if (ReportPrinter()) ReportPrinter()->NewPage();
}

void TZelReportDeviceRavePrinting::AddText(const QString& text) {
    if (ReportPrinter()) ReportPrinter()->Print(text);
}
