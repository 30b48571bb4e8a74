#pragma once
// A report device: what a report kind writes through. The kind never draws:
// it starts tables, adds columns to the current row, adds headers, texts and
// line and page breaks, and the device turns them into output.
//
// The base does nothing but keep the style of the next table column (kept
// until changed again; adding a column does not reset it). The families:
// - TZelReportDeviceRavePrinting (here): passes texts, line and page breaks
//   straight to the print engine's report object while it runs; tables print
//   nothing on it.
// - TZelReportDeviceRave (ZelReportDeviceRave.h): collects an element
//   document (texts, headers, page breaks and tables) and prints it in one go.
// - TZelReportDeviceCells (ZelReportDeviceCells.h): rows of cells for the
//   spreadsheet and CSV files.
#include "Zel/Report/ZelReportValue.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>

enum class TZelAlignment : std::uint8_t { Left, Right, Center };

// The fill of a table's title row: sky blue (166, 202, 240) moved 60 per
// cent of the way to white, (219, 233, 249).
QColor ZelReportTitleColor();

class TZelReportDevice;
class TZelReportPrinter;

// Runs after every page break inside a table, with a device bound to the same report.
using TPrintNewPageHeader = std::function<void(TZelReportDevice& device)>;

class TZelReportDevice {
public:
    virtual ~TZelReportDevice();
    TZelReportDevice(const TZelReportDevice&) = delete;
    TZelReportDevice& operator=(const TZelReportDevice&) = delete;

    bool Preview() const { return mPreview; }
    void SetPreview(bool preview) { mPreview = preview; }
    // Direct-print mode: the device prints on ReportPrinter as it is called.
    bool RavePrinting() const { return mRavePrinting; }
    // The print engine's report object of a direct-print run (not owned).
    TZelReportPrinter* ReportPrinter() const { return mReportPrinter; }
    void SetReportPrinter(TZelReportPrinter* printer) { mReportPrinter = printer; }

    virtual bool StartDocument() { return true; }
    virtual void EndDocument() {}
    virtual void AddHeader(const QString& header, const QString& fontName, int size, bool italic, bool bold, int level);

    virtual void StartTable(const QString& tableName, bool forceLeftAlignment);
    // Widths in inches.
    virtual void SetTableDefaultMinWidthFirstColumn(double width);
    virtual void SetTableDefaultMinWidthAllButFirstColumn(double width);
    virtual void SetTableAllButFirstColumnSameWidth(bool sameWidth);
    virtual void SetTableFont(const QString& fontName, int fontSize);
    virtual void SetTableFitInPageWidth(bool fit);
    // Body rows as tall as this many lines (paper only).
    virtual void SetTableRowLines(int lines);
    virtual void EndTable() {}
    virtual void AddTableColumn(const QString& value);
    void AddTableColumnWithIndication(const QString& value, bool indication);
    // A column of a number, per cent or date printed as text: the outputs to
    // cells keep the value; the others add the text as AddTableColumn does.
    virtual void AddTableColumnValue(const QString& text, const TZelReportValue& value);
    virtual void AddTableRow() {}
    virtual void AddTablePrintNewPageHeader(TPrintNewPageHeader callback);

    void SetNextTableAlignment(TZelAlignment alignment) { mNextTableAlignment = alignment; }
    void SetNextTableColumnIndication(bool indication) { mNextTableColumnIndication = indication; }
    void SetNextTableColumnBold(bool bold) { mNextTableColumnBold = bold; }
    void SetNextTableColumnItalic(bool italic) { mNextTableColumnItalic = italic; }

    virtual void NewLine() {}
    virtual void NewPage() {}
    virtual void AddText(const QString& text);
    // A text that stands for a number, per cent or date: the outputs to cells
    // keep the value; the others add the text as AddText does.
    virtual void AddTextValue(const QString& text, const TZelReportValue& value);
    virtual void FlushStringBuffer(const QString& fontName, int size, bool italic, bool bold);
    virtual int PointsLeftOnPage() { return -1; }

protected:
    explicit TZelReportDevice(bool ravePrinting) : mRavePrinting(ravePrinting) {}

    TZelAlignment mNextTableAlignment = TZelAlignment::Right;
    bool mNextTableColumnIndication = false;
    bool mNextTableColumnBold = false;
    bool mNextTableColumnItalic = false;

private:
    bool mPreview = false;
    bool mRavePrinting;
    TZelReportPrinter* mReportPrinter = nullptr;
};

// The direct-print device: texts at the report's current position in its
// current font, line and page breaks of the report. Headers print as plain
// text (the font arguments are ignored); table operations do nothing.
class TZelReportDeviceRavePrinting : public TZelReportDevice {
public:
    TZelReportDeviceRavePrinting() : TZelReportDevice(true) {}
    explicit TZelReportDeviceRavePrinting(TZelReportPrinter& printer);

    void AddHeader(const QString& header, const QString& fontName, int size, bool italic, bool bold,
                   int level) override;
    void NewLine() override;
    void NewPage() override;
    void AddText(const QString& text) override;
};
