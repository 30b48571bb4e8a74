#pragma once
// Runs one report kind. On paper: the page set-up (the kind's paper and
// orientation, margins of half an inch), the eight font slots, the automatic
// page header (title, customer name, date and subtitle in a rounded box) and
// footer ("Sida n av total"), and the kind's body through the direct-print
// device, laid out into a document that the painter puts on a PDF writer,
// a printer or a preview. As a spreadsheet or CSV file: the header's lines
// once, then the kind's body through the cell device, as one long page
// without page footers; texts are not shortened there (CurrentIsXLS).
//
// The run allows several statements per batch on the current connection.
// A kind whose ValidReport is false prints nothing (false, no message); a
// cancelled run ends quietly (false); a file that cannot be written raises
// EZelError with its name.
#include "Zel/Report/ZelReportDeviceCells.h"
#include "Zel/Report/ZelReportKind.h"
#include "Zel/Report/ZelReportPrinter.h"

#include <QDate>

class QIODevice;

// A status text for the progress window ("Genererar sida 3"); false cancels the run.
using TZelReportProgress = std::function<bool(const QString& status)>;

class TZelReportExecutor {
public:
    explicit TZelReportExecutor(TZelReportKind& kind);

    void SetPreview(bool preview) { mPreview = preview; }
    void SetProgress(TZelReportProgress progress) { mProgress = std::move(progress); }
    // The date in the page header; today unless set.
    void SetReportDate(const QDate& date) { mReportDate = date; }

    // The pages on paper; null when the kind is not valid now or the run was cancelled.
    std::unique_ptr<TZelReportDocument> Layout();
    bool SavePDF(const QString& fileName);
    bool SaveSpreadsheet(const QString& fileName);
    bool SaveCSV(const QString& fileName);
    // Paints a laid-out report on a PDF writer over output.
    bool WritePDF(const TZelReportDocument& document, QIODevice& output);

    static TZelReportPageSetup PageSetup(const TZelReportKind& kind);
    // "Utskrift från " and the program's name when the kind has no report name.
    static QString HeaderTitle(const TZelReportKind& kind);

private:
    void saveFontSlots(TZelReportPrinter& printer);
    void printPageHeader(TZelReportPrinter& printer);
    void printPageFooter(TZelReportPrinter& printer);
    void printBody();
    void printCells(TZelReportDeviceCells& device);
    bool progress(const QString& format, int page) const;

    TZelReportKind& mKind;
    bool mPreview = false;
    TZelReportProgress mProgress;
    QDate mReportDate;
};
