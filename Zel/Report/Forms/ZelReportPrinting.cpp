/*
 * Sends a report kind to a printer, the print preview, a temporary spreadsheet or a file the user
 * names. Print and preview first lay the report out through TZelReportExecutor under a progress
 * window. They then set a full-page QPrinter to the document's paper and paint pages through
 * TZelReportPainter; a null layout or a painting that returns false ends with false. FinishReport
 * is called on the kind only after printing or the preview has run. The document opener is a
 * replaceable static whose default is QDesktopServices::openUrl.
 */
#include "Zel/Report/Forms/ZelReportPrinting.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Report/Forms/ZelReportProgressWindow.h"
#include "Zel/Report/ZelReportPainter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>

namespace {
TZelDocumentOpener& documentOpener() {
    static TZelDocumentOpener opener = [](const QUrl& document) { return QDesktopServices::openUrl(document); };
    return opener;
}

// The progress window lives only as long as the layout; callers treat a null document as a run
// that ended without a report.
std::unique_ptr<TZelReportDocument> layout(TZelReportKind& kind, QWidget* parent, bool preview) {
    TZelReportProgressWindow progress(parent);
    TZelReportExecutor executor(kind);
    executor.SetPreview(preview);
    executor.SetProgress(progress.Progress());
    return executor.Layout();
}

// A printer in full-page mode with the report's paper, so that the
// document's inches count from the paper's corner.
void preparePrinter(QPrinter& printer, const TZelReportDocument& document) {
    printer.setFullPage(true);
    printer.setDocName(GetProgramName());
    printer.setPageLayout(QPageLayout(document.PageSize, document.Orientation, QMarginsF(0, 0, 0, 0)));
}

// Only when the print dialog chose a page range are from and to taken from the printer; otherwise
// both stay 0 when passed to the painter. The painter's result is returned as is.
bool paint(const TZelReportDocument& document, QPrinter& printer, QWidget* parent) {
    TZelReportProgressWindow progress(parent);
    const TZelReportProgress status = progress.Progress();
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // Each page number becomes the progress window's status; the callback's false after the user
    // cancels is passed to the painter.
    return TZelReportPainter::Paint(
        document, printer, [&](int page) { return status(QStringLiteral("Skriver ut sida %1").arg(page)); }, from,
        to);
}
}  // namespace

void SetZelDocumentOpener(TZelDocumentOpener opener) { documentOpener() = std::move(opener); }

bool PrintZelReport(TZelReportKind& kind, QWidget* parent) {
    const std::unique_ptr<TZelReportDocument> document = layout(kind, parent, false);
    if (!document) return false;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, *document);
    // Preselects pages 1 to the page count, and the dialog bounds the range to the same numbers.
    printer.setFromTo(1, document->PageCount());
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Inställningar"));
    dialog.setMinMax(1, document->PageCount());
    // A rejected dialog or a painting that returns false leaves before FinishReport, so the kind
    // is finished only after a whole print.
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!paint(*document, printer, parent)) return false;
    kind.FinishReport();
    return true;
}

bool PreviewZelReport(TZelReportKind& kind, QWidget* parent) {
    const std::unique_ptr<TZelReportDocument> document = layout(kind, parent, true);
    if (!document) return false;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, *document);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Förhandsgranskning"));
    // The preview paints the one laid-out document each time it asks; document and preview are
    // captured by reference and both outlive the exec below. The painting's result is not used
    // here.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { paint(*document, *target, &preview); });
    // The preview widget is looked up among the dialog's children; when found, it opens at a fixed
    // zoom of 0.932 instead of the dialog's own.
    if (auto* widget = preview.findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(0.932);
    }
    // Maximised; the screen's size also where no window manager maximises.
    if (const QScreen* screen = (parent ? parent->screen() : QGuiApplication::primaryScreen()))
        preview.setGeometry(screen->availableGeometry());
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
    // The preview's result is not checked: closing it still finishes the kind and returns true.
    kind.FinishReport();
    return true;
}

bool ExportZelReportToSpreadsheet(TZelReportKind& kind) {
    // Private and unique; it stays for the application the user works in.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("Zel-XXXXXX.xlsx")));
    // The temporary file is opened only so it gets a unique name on disk, then closed so the
    // spreadsheet writer can write to that path.
    if (!file.open()) throw EZelError(QStringLiteral("Kan inte skapa en tillfällig fil"));
    file.close();
    TZelReportExecutor executor(kind);
    if (!executor.SaveSpreadsheet(file.fileName())) return false;
    // Auto-removal is turned off only after a successful save, so a failed save leaves the file to
    // be deleted when file goes out of scope.
    file.setAutoRemove(false);
    // When the opener returns false, EZelError is raised and the file stays on disk.
    if (!documentOpener()(QUrl::fromLocalFile(file.fileName())))
        throw EZelError(QStringLiteral("Kan inte öppna %1").arg(QDir::toNativeSeparators(file.fileName())));
    return true;
}

bool SaveZelReportAs(TZelReportKind& kind, QWidget* parent) {
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString xlsx = QStringLiteral("Excel-arbetsbok (*.xlsx)");
    const QString csv = QStringLiteral("CSV, semikolonseparerad (*.csv)");
    // The PDF filter is preselected; after the dialog, filter holds the one the user chose.
    QString filter = pdf;
    QString fileName = QFileDialog::getSaveFileName(parent, QStringLiteral("Spara som"), kind.ReportName(),
                                                    QStringList{pdf, xlsx, csv}.join(QStringLiteral(";;")), &filter);
    if (fileName.isEmpty()) return false;
    // The output format follows the chosen filter, not the typed name. A name with no suffix gets
    // one: "Rapport" with the CSV filter becomes "Rapport.csv". A name that has any suffix keeps
    // it, so "Rapport.pdf" with the Excel filter is written as .xlsx under that name.
    const QString suffix = filter == xlsx ? QStringLiteral("xlsx") : filter == csv ? QStringLiteral("csv")
                                                                                    : QStringLiteral("pdf");
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += u'.' + suffix;
    TZelReportExecutor executor(kind);
    if (suffix == QLatin1String("xlsx")) return executor.SaveSpreadsheet(fileName);
    if (suffix == QLatin1String("csv")) return executor.SaveCSV(fileName);
    // Only the PDF save runs with a progress window; spreadsheet and CSV saves return before it is
    // made.
    TZelReportProgressWindow progress(parent);
    executor.SetProgress(progress.Progress());
    return executor.SavePDF(fileName);
}
