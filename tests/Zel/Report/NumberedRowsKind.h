#pragma once
// A report kind for the tests of the framework: numbered rows under a
// heading and a comment, in a compact table with a number column.
#include "Zel/Report/ZelReportDevice.h"
#include "Zel/Report/ZelReportKind.h"
#include "Zel/Report/ZelReportTable.h"

// Rows: the subject's view values when they are a number, else Rows.
class TNumberedRows : public TZelReportKind {
    ZEL_REPORT_KIND_CLASS(TNumberedRows)
public:
    int Rows = 3;
    bool Valid = true;

    static std::unique_ptr<TNumberedRows> Make(int rows) {
        std::unique_ptr<TNumberedRows> kind(static_cast<TNumberedRows*>(Class().Create().release()));
        kind->Rows = rows;
        return kind;
    }

    bool ValidReport() override { return Valid; }
    void PrintReport() override {
        TZelReportDevice& device = *ZelReportDevice();
        device.NewLine();
        device.AddHeader(QStringLiteral("Numrerade rader"), QStringLiteral("Arial"), 14, false, true, 1);
        device.NewLine();
        device.AddText(QStringLiteral("Kommentar; med semikolon"));
        device.NewLine();
        device.NewLine();
        TZelReportTable table;
        table.SetCompactTable(true);
        table.SetIndexStringValues(0, 0, 3, QStringLiteral("Nr"));
        table.SetIndexStringValues(0, 1, 3, QStringLiteral("Namn"));
        table.SetIndexStringValues(0, 2, 3, QStringLiteral("Värde"));
        const int* rows = std::any_cast<int>(&Subject().ViewValues);
        for (int i = 0; i < (rows ? *rows : Rows); ++i) {
            table.SetIndexStringValues(i, 0, 0, QString::number(i + 1)).Alignment = TZelAlignment::Left;
            table.SetIndexStringValues(i, 1, 0, QStringLiteral("Rad %1").arg(i + 1)).Alignment = TZelAlignment::Left;
            table.SetIndexDoubleValues(i, 2, 0, (i + 1) * 1000.25).SetNumberOfDecimals(1);
        }
        WriteTable(table);
        device.NewLine();
    }

protected:
    void ConfigureReportKind() override {
        mReportName = QStringLiteral("Provlista");
        mReportNameSub = QStringLiteral("Avläsare, Rutt 1, ");
    }
};
