#pragma once
// A report kind to the printer, the preview, a spreadsheet the user sees at
// once, or a file the user names. Each lays the report out first, with the
// progress window; a cancelled run, or a kind that may not run now, ends
// quietly with false. A file that cannot be written raises EZelError.
#include "Zel/Report/ZelReportKind.h"

#include <QUrl>

#include <functional>

class QWidget;

// The print dialog ("Inställningar"), then the printer.
bool PrintZelReport(TZelReportKind& kind, QWidget* parent);
// The preview window ("Förhandsgranskning"), maximised at 93.2 per cent,
// from which the user may print.
bool PreviewZelReport(TZelReportKind& kind, QWidget* parent);
// An .xlsx file in a private temporary file, opened with the desktop's
// application for it and left to the user.
bool ExportZelReportToSpreadsheet(TZelReportKind& kind);
// A PDF, .xlsx or CSV file the user names.
bool SaveZelReportAs(TZelReportKind& kind, QWidget* parent);

// How a document is opened for the user (the desktop's default application;
// tests record it instead). False when it cannot be opened.
using TZelDocumentOpener = std::function<bool(const QUrl& document)>;
void SetZelDocumentOpener(TZelDocumentOpener opener);
