#pragma once
// The reading list ("Avläsningar"): the readings the welcome dashboard
// lists, with their figures and status, in the dashboard's filter and order
// (a TReadingListSelection in the subject's view values; the dashboard's
// default without one). Offered on the root node. Landscape.
//
// On paper, texts are cut to their first 20 characters; in a spreadsheet or
// CSV file they are whole. The dates are date cells, the consumption figures
// numbers with one decimal and the deviation a per cent.
#include "LokraAdmin/Reports/ReadingList.h"
#include "Zel/Report/ZelReportKind.h"

class TZelReportKindReadingInfo : public TZelReportKind {
    ZEL_REPORT_KIND_CLASS(TZelReportKindReadingInfo)
public:
    void PrintReport() override;
    // Prints rows already read, taking their texts (PrintReport reads them first).
    void PrintRows(const std::vector<TReadingListRow>& rows);

    TReadingListSelection Selection() const;

protected:
    void ConfigureReportKind() override;
};
