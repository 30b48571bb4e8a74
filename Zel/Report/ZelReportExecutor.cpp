/*
 * Drives one report kind to its outputs. Layout builds a measuring printer, saves the eight font
 * slots, hooks the page header, footer and progress callbacks to it, attaches the kind to a
 * direct-print device and runs the kind's body; the finished document then goes through WritePDF,
 * which SavePDF wraps in a save file. SaveCSV and SaveSpreadsheet instead send the header lines
 * and the body through a cell device via printCells. TKindDevice binds the kind's device and cell
 * flag to the run's scope, and every write failure goes through cannotWrite, which throws.
 */
#include "Zel/Report/ZelReportExecutor.h"

#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelDatabaseSwitches.h"
#include "Zel/Report/ZelExcel.h"
#include "Zel/Report/ZelRaveExcel.h"
#include "Zel/Report/ZelRaveTextCSV.h"
#include "Zel/Report/ZelReportPainter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTime>


namespace {
// One entry of the slot table: family, point size and bold flag.
struct TFontSlot {
    const char* Name;
    int Size;
    bool Bold;
};
// Slots 1 … 8; none italic.
constexpr TFontSlot kFontSlots[] = {
    {"Times New Roman", 12, true}, {"Times New Roman", 12, false}, {"Arial", 12, true},
    {"Times New Roman", 14, false}, {"Times New Roman", 14, true}, {"Times New Roman", 10, false},
    {"Times New Roman", 10, true}, {"Arial", 10, true},
};

// The slot is counted from 1, so slot 1 reads kFontSlots[0]; only 1 to 8 index the table, which is
// what saveFontSlots and printCells pass.
TZelFont slotFont(int slot) {
    const TFontSlot& s = kFontSlots[slot - 1];
    TZelFont font;
    font.Name = QString::fromLatin1(s.Name);
    font.Size = s.Size;
    font.Bold = s.Bold;
    return font;
}

// Always throws EZelError with the file name in native separators, so a call here ends the run;
// SavePDF and SaveSpreadsheet use it for failed opens, writes and commits.
[[noreturn]] void cannotWrite(const QString& fileName) {
    throw EZelError(QStringLiteral("Kan inte skriva filen %1").arg(QDir::toNativeSeparators(fileName)));
}

// Puts the kind's device back to none when the run ends, however it ends.
class TKindDevice {
public:
    // Both the device and the cell flag are set before the kind prints anything, so PaperText and
    // WriteTable already see this run's device.
    TKindDevice(TZelReportKind& kind, TZelReportDevice& device, bool cells) : mKind(kind) {
        kind.SetZelReportDevice(&device);
        kind.SetCurrentIsXLS(cells);
    }
    // Runs on a normal return and when EZelReportAbort or EZelError leaves the scope, so the kind
    // never keeps a pointer to the device once the run is over.
    ~TKindDevice() {
        mKind.SetZelReportDevice(nullptr);
        mKind.SetCurrentIsXLS(false);
    }
    // Copying is deleted so that exactly one destructor resets the kind.
    TKindDevice(const TKindDevice&) = delete;
    TKindDevice& operator=(const TKindDevice&) = delete;

private:
    TZelReportKind& mKind;
};
}  // namespace

// The header date is the day the executor is made, not the day the pages are printed, unless
// SetReportDate changes it.
TZelReportExecutor::TZelReportExecutor(TZelReportKind& kind) : mKind(kind), mReportDate(QDate::currentDate()) {}

TZelReportPageSetup TZelReportExecutor::PageSetup(const TZelReportKind& kind) {
    TZelReportPageSetup setup;
    setup.PageSize = ZelReportPageSize(kind.UsePaper());
    setup.Orientation = kind.UseLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return setup;
}

QString TZelReportExecutor::HeaderTitle(const TZelReportKind& kind) {
    const QString name = kind.ReportName();
    return name.isEmpty() ? QStringLiteral("Utskrift från ") + GetProgramName() : name;
}

// Without a callback the run always goes on; otherwise the page number fills the format's %1 and
// the callback's answer decides.
bool TZelReportExecutor::progress(const QString& format, int page) const {
    return !mProgress || mProgress(format.arg(page));
}

// SetFont keeps the current font's other attributes, so italic is cleared for every slot
// explicitly. The loop ends on slot 6, which the body starts in.
void TZelReportExecutor::saveFontSlots(TZelReportPrinter& printer) {
    for (int slot = 1; slot <= 8; ++slot) {
        const TZelFont font = slotFont(slot);
        printer.SetFont(font.Name, font.Size);
        printer.SetBold(font.Bold);
        printer.SetItalic(false);
        printer.SaveFont(slot);
    }
    printer.RestoreFont(6);
}

// The printer calls this at the start of every page with its page-event flag set, so these prints
// never trigger a page break.
void TZelReportExecutor::printPageHeader(TZelReportPrinter& printer) {
    if (!mKind.AutomaticHeader()) {
        mKind.PrintHeader();
        return;
    }
    // Slot 3 is saved by saveFontSlots; a false here means the slots were never set up, reported
    // as a message while printing carries on.
    if (!printer.RestoreFont(3)) ShowMessageDialog(QStringLiteral("Internt fel: RestoreFont(3) returnerar False"));
    printer.PrintCenter(HeaderTitle(mKind), printer.PageWidth() / 2);
    printer.PrintLeft(InstallationParameters().CustomerName, printer.LeftMargin());
    printer.PrintRight(QLocale().toString(mReportDate, QLocale::ShortFormat), printer.LineEnd());
    // The header line's top edge, one line height above the current y; on a fresh page this is the
    // top margin, since beginPage puts y at TopMargin plus one line height.
    const double lineTop = printer.YPos() - printer.LineHeight();
    printer.NewLine();
    // The rounded box reaches 0.1 inch past the margins and above the line and 0.05 inch below the
    // next line's y, with corner radii of 0.1 inch.
    printer.DrawFrame(QRectF(QPointF(printer.LeftMargin() - 0.1, lineTop - 0.1),
                             QPointF(printer.LineEnd() + 0.1, printer.YPos() + 0.05)),
                      0.1, 0.1);
    printer.RestoreFont(6);
    printer.Print(mKind.ReportNameSub());
    // Leaves slot 3 selected and moves below the subtitle, so the body starts on a new line.
    printer.RestoreFont(3);
    printer.NewLine();
}

// Called from endPage with y at the bottom margin; the printer restores the body's font and
// position afterwards.
void TZelReportExecutor::printPageFooter(TZelReportPrinter& printer) {
    if (!mKind.AutomaticFooter()) {
        mKind.PrintFooter();
        return;
    }
    printer.RestoreFont(8);
    // Anchored at the page's middle; the total is appended only when painting, because it is not
    // known until the whole report is laid out.
    printer.PrintCenterWithTotalPages(QStringLiteral("Sida %1 av ").arg(printer.CurrentPage()),
                                      printer.PageWidth() / 2);
}

void TZelReportExecutor::printBody() {
    QElapsedTimer timer;
    timer.start();
    mKind.PrintReport();
    // The elapsed time is shown as hours, minutes and seconds; QTime wraps past 24 hours.
    if (HasCommandLineSwitch(QStringLiteral("ReportTime")))
        ShowMessageDialog(QStringLiteral("Total utskriftstid") +
                          QTime(0, 0).addMSecs(int(timer.elapsed())).toString(QStringLiteral("HH:mm:ss")));
}

// The device is declared before kindDevice, so the kind is detached before the device is
// destroyed. The slots must be saved before the footer height is measured in slot 8.
std::unique_ptr<TZelReportDocument> TZelReportExecutor::Layout() {
    const TZelAllowMultipleStatements multipleStatements;
    if (!mKind.ValidReport()) return nullptr;
    TZelReportPrinter printer(PageSetup(mKind));
    saveFontSlots(printer);
    TZelReportDeviceRavePrinting device(printer);
    device.SetPreview(mPreview);
    const TKindDevice kindDevice(mKind, device, false);
    printer.SetPageHeader([this](TZelReportPrinter& p) { printPageHeader(p); });
    if (mKind.AutomaticFooter()) {
        printer.RestoreFont(8);
        // The automatic footer's height is one slot-8 line plus 0.05 inch, which LinesLeft keeps
        // free; slot 6 is restored afterwards for the body. A kind's own footer still runs, but
        // with no space reserved for it.
        const double footerHeight = printer.LineHeight() + 0.05;
        printer.RestoreFont(6);
        printer.SetPageFooter([this](TZelReportPrinter& p) { printPageFooter(p); }, footerHeight);
    } else {
        printer.SetPageFooter([this](TZelReportPrinter& p) { printPageFooter(p); }, 0);
    }
    // The printer throws EZelReportAbort when this callback returns false, which the catch below
    // turns into a null result.
    printer.SetPageProgress([this](int page) { return progress(QStringLiteral("Genererar sida %1"), page); });
    try {
        printer.Start();
        printBody();
        return printer.Finish();
    } catch (const EZelReportAbort&) {
        return nullptr;
    }
}

bool TZelReportExecutor::WritePDF(const TZelReportDocument& document, QIODevice& output) {
    QPdfWriter writer(&output);
    // 1200 is the printer's measuring resolution, so text widths measured during layout and
    // painted widths agree.
    writer.setResolution(1200);
    writer.setCreator(GetProgramName());
    writer.setTitle(HeaderTitle(mKind));
    return TZelReportPainter::Paint(document, writer, [this](int page) {
        return progress(QStringLiteral("Skriver ut sida %1"), page);
    });
}

// QSaveFile only replaces the target on commit, so a cancelled or failed paint leaves any existing
// file as it was. FinishReport runs only after a successful commit.
bool TZelReportExecutor::SavePDF(const QString& fileName) {
    const std::unique_ptr<TZelReportDocument> document = Layout();
    if (!document) return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) cannotWrite(fileName);
    if (!WritePDF(*document, file)) return false;
    if (!file.commit()) cannotWrite(fileName);
    mKind.FinishReport();
    return true;
}

// The cell output is one long page: the header lines once in slot 3, the date as both text and
// typed value, then the body. Unlike on paper, an empty subtitle adds no line.
void TZelReportExecutor::printCells(TZelReportDeviceCells& device) {
    const TKindDevice kindDevice(mKind, device, true);
    device.SetTextFont(slotFont(3));
    if (mKind.AutomaticHeader()) {
        device.AddText(HeaderTitle(mKind));
        device.AddText(InstallationParameters().CustomerName);
        const TZelReportValue date = TZelReportValue::OfDate(mReportDate);
        device.AddTextValue(date.Text(), date);
        device.NewLine();
        if (!mKind.ReportNameSub().isEmpty()) {
            device.SetTextFont(slotFont(6));
            device.AddText(mKind.ReportNameSub());
            device.NewLine();
            device.SetTextFont(slotFont(3));
        }
    } else {
        mKind.PrintHeader();
    }
    printBody();
    // EndDocument runs while the kind is still attached, before TKindDevice resets it.
    device.EndDocument();
}

// The whole CSV is built in memory by printCells and written out in one call; a failed save
// throws.
bool TZelReportExecutor::SaveCSV(const QString& fileName) {
    const TZelAllowMultipleStatements multipleStatements;
    if (!mKind.ValidReport()) return false;
    TZelRaveTextCSV csv;
    printCells(csv);
    if (!csv.SaveToFile(fileName)) cannotWrite(fileName);
    return true;
}

bool TZelReportExecutor::SaveSpreadsheet(const QString& fileName) {
    const TZelAllowMultipleStatements multipleStatements;
    if (!mKind.ValidReport()) return false;
    // libxlsxwriter writes by name: into a private temporary file first, then
    // whole into the file, which is either the workbook or what it was before.
    QTemporaryFile workbook(QDir::temp().filePath(QStringLiteral("Zel-XXXXXX.xlsx")));
    // Opening creates the temporary file under a unique name; it is closed again so the library
    // can write it by that name.
    if (!workbook.open()) cannotWrite(fileName);
    workbook.close();
    {
        TZelExcel excel;
        if (!excel.NewDocument(workbook.fileName())) cannotWrite(fileName);
        TZelRaveExcel device(excel);
        printCells(device);
        if (!excel.SaveDocument()) cannotWrite(fileName);
    }
    // Reopens the finished workbook to copy its bytes; the temporary file is removed when workbook
    // goes out of scope.
    if (!workbook.open()) cannotWrite(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) cannotWrite(fileName);
    const QByteArray bytes = workbook.readAll();
    // A short write or a failed commit throws, and the target is replaced only when commit
    // succeeds.
    if (file.write(bytes) != bytes.size() || !file.commit()) cannotWrite(fileName);
    return true;
}
