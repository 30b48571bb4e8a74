/*
 * Prints document elements onto the print engine's report object in order. The list restores font
 * slot 1 for its header, then prints each element followed by a line break, so an empty text
 * element from NewLine yields one empty line.
 */
#include "Zel/Report/ZelReportElement.h"

#include "Zel/Report/ZelReportPrinter.h"

TZelReportElement::~TZelReportElement() = default;

void TZelReportElementText::RavePrint(TZelReportPrinter& report) const {
    if (report.FontName() != mFont.Name || report.FontSize() != mFont.Size) report.SetFont(mFont.Name, mFont.Size);
    QString text = mText;
    report.Print(text.remove(u'\t'));
}

TZelReportElementHeader::TZelReportElementHeader(const QString& text, int level) : TZelReportElementText(text, {}) {
    SetLevel(level);
}

// Example: level 3 gives 12 points, italic and bold; level 0 or 5 gives 10 points, neither italic
// nor bold.
void TZelReportElementHeader::SetLevel(int level) {
    mLevel = level;
    mFont = TZelFont{};
    mFont.Name = QStringLiteral("Arial");
    mFont.Size = level == 1 ? 14 : (level >= 2 && level <= 4 ? 12 : 10);
    mFont.Italic = level == 3 || level == 4;
    mFont.Bold = level >= 1 && level <= 3;
}

void TZelReportElementNewPage::RavePrint(TZelReportPrinter& report) const { report.NewPage(); }

void TZelReportElementListVertical::RavePrint(TZelReportPrinter& report) const {
    if (mHeader) {
        report.RestoreFont(1);
        mHeader->RavePrint(report);
    }
    for (const auto& element : mElements) {
        element->RavePrint(report);
        report.NewLine();
    }
}
