#pragma once
// Report output in tests: the text of a PDF file as pdftotext lays it out,
// and golden files (LOKRA_UPDATE_GOLDEN=1 writes them anew after a
// deliberate change).
#include <QByteArray>
#include <QString>

// pdftotext -layout; pages end with a form feed. Empty when it cannot run.
QString PdfText(const QString& pdfFile);
// The number of pages pdfinfo reports, -1 when it cannot run.
int PdfPages(const QString& pdfFile);
// Compares with goldenDir/name (or writes it); the failure names the file.
void ExpectGolden(const QString& goldenDir, const QString& name, const QByteArray& actual);
