#pragma once
// The report table: a grid in nine regions that a report kind fills cell by
// cell, in any order, with text and number cells, and that then writes
// itself to a report device row by row: column titles and totals in bold,
// every line padded to the same columns, optionally with the number of
// decimals chosen from the data.
//
// Regions: 0 body, 1 line titles (left of the body), 2 right of the body,
// 3 column titles (above), 4 column totals (below), 5 top-left, 6 top-right,
// 7 bottom-left, 8 bottom-right corner. Lines and columns count from 0.
#include "Zel/Report/ZelReportDevice.h"
#include "Zel/Report/ZelReportValue.h"

#include <array>
#include <climits>
#include <vector>

// Base of printable content blocks: they write themselves to ReportDevice.
class TZelReportItem {
public:
    virtual ~TZelReportItem();
    TZelReportDevice* ReportDevice() const { return mReportDevice; }
    void SetReportDevice(TZelReportDevice* device) { mReportDevice = device; }
    virtual void Clear() {}
    virtual void RefreshOutput() {}

private:
    TZelReportDevice* mReportDevice = nullptr;
};

// One cell: a text, a number (-1 for none, printed empty) with its
// decimals and an indication flag that prints the cell in italics, a per cent
// or a date (null for none). A place without a cell holds one of the kind
// None. (A table keeps a place for every column of every line: cells are
// kept small; a date is kept as its day number in the number's place.)
class TZelReportTableItem {
public:
    enum class TKind : std::uint8_t { None, String, DoubleWithIndication, Percent, Date };

    static TZelReportTableItem String(QString value);
    static TZelReportTableItem Double(double value, int numberOfDecimals, bool indication = false);
    // A fraction, printed in whole per cents with its sign ("+25%").
    static TZelReportTableItem Percent(double fraction);
    static TZelReportTableItem Date(const QDate& date);

    // Boldness comes from the region (titles and totals), italics from the indication.
    TZelAlignment Alignment = TZelAlignment::Right;

    TKind Kind() const { return mKind; }
    const QString& StringValue() const { return mString; }
    double DoubleValue() const { return mDouble; }
    int NumberOfDecimals() const { return mNumberOfDecimals; }
    bool Indication() const { return mIndication; }
    void SetString(QString value) { mString = std::move(value); }
    void SetDouble(double value) { mDouble = value; }
    void SetNumberOfDecimals(int decimals) { mNumberOfDecimals = decimals; }
    void SetIndication(bool indication) { mIndication = indication; }

    // The value of a number, per cent or date cell (a text cell's is of the kind Text).
    TZelReportValue Value() const;
    // The text; a number with its decimals in the program's format, empty for -1.
    QString AsString() const;

private:
    QString mString;
    double mDouble = -1;
    int mNumberOfDecimals = 0;
    TKind mKind = TKind::None;
    bool mIndication = false;
};

class TZelReportTable : public TZelReportItem {
public:
    static constexpr int kRegions = 9;

    TZelReportTable();
    ~TZelReportTable() override;

    // Each updates the cell at the place when it is of the right kind, else
    // makes a new one: a text cell for a text, a number cell for a number or
    // an indication (a new number cell takes DefaultNumberOfDecimals; an
    // indication without a number gets -1). A cell of the other kind at the
    // place is an internal error.
    TZelReportTableItem& SetIndexStringValues(int line, int column, int region, QString text);
    TZelReportTableItem& SetIndexDoubleValues(int line, int column, int region, double value);
    TZelReportTableItem& SetIndexIndicationValues(int line, int column, int region, bool indication);
    // A per cent or date cell at the place, replacing what was there.
    TZelReportTableItem& SetIndexPercentValues(int line, int column, int region, double fraction);
    TZelReportTableItem& SetIndexDateValues(int line, int column, int region, const QDate& date);
    QString GetIndexStringValues(int line, int column, int region) const;  // empty without a cell
    double GetIndexDoubleValues(int line, int column, int region) const;   // -1 without a cell
    bool GetIndexIndicationValues(int line, int column, int region) const;
    // The cell at a place, or null.
    const TZelReportTableItem* GetIndexValues(int line, int column, int region) const;
    TZelReportTableItem& SetIndexValues(int line, int column, int region, const TZelReportTableItem& cell);

    // Room for this many lines in a region, made at once as its first line is
    // known (a table of ten thousand lines then grows without copying itself).
    void ReserveLines(int region, int lines);
    // Every cell gone, the column bounds reset, SkipEmtpyValueColumns on.
    void Clear() override;
    // Writes the table to ReportDevice; nothing without one.
    void RefreshOutput() override;
    static int PeriodToLine(int period) { return period - 1; }

    // Body lines begin at the body's lowest used column instead of column 0.
    bool SkipEmtpyValueColumns() const { return mSkipEmptyValueColumns; }
    void SetSkipEmtpyValueColumns(bool skip) { mSkipEmptyValueColumns = skip; }
    int DefaultNumberOfDecimals() const { return mDefaultNumberOfDecimals; }
    void SetDefaultNumberOfDecimals(int decimals) { mDefaultNumberOfDecimals = decimals; }
    // Decimals from the largest body number: max(0, 2 - trunc(log10(largest))).
    void SetAutomaticNumberOfDecimals(bool automatic) { mAutomaticNumberOfDecimals = automatic; }
    // Also puts a text cell at region 5, line 0, column 0.
    void SetTableName(const QString& name);
    const QString& TableName() const { return mTableName; }
    void SetPrintNewPageHeader(TPrintNewPageHeader callback) { mPrintNewPageHeader = std::move(callback); }
    void SetForceLeftAlignment(bool force) { mForceLeftAlignment = force; }
    // Arial 8, narrow minimum widths, columns as wide as their texts.
    void SetCompactTable(bool compact) { mCompactTable = compact; }
    // The table's font instead of the device's (or the compact table's) own.
    void SetFont(const QString& name, int size) {
        mFontName = name;
        mFontSize = size;
    }
    void SetFitToPageWidth(bool fit) { mFitToPageWidth = fit; }
    // On paper each body line as tall as this many lines of the table's font
    // (room to write in by hand), its text in the middle; 1 by default.
    void SetRowLines(int lines) { mRowLines = lines; }
    // Each column title (region 3, line 0) aligned as the first body line's
    // cell of its column, so that a text column's title stands over its texts.
    void AlignTitlesWithBody();

private:
    // The places of one region line after line, Stride places a line, in one
    // allocation; None where no cell is stored.
    struct TRegion {
        std::vector<TZelReportTableItem> Places;
        int Stride = 0;
        int Lines = 0;
        int ReservedLines = 0;

        const TZelReportTableItem* At(int line, int column) const {
            return line < Lines && column < Stride ? &Places[std::size_t(line * Stride + column)] : nullptr;
        }
        TZelReportTableItem& Place(int line, int column);  // made when missing
    };

    // The place, made when missing (the column bounds follow it).
    TZelReportTableItem& place(int line, int column, int region);
    TZelReportTableItem* cellAt(int line, int column, int region);
    const TZelReportTableItem* cellAt(int line, int column, int region) const;
    int lineCount(std::initializer_list<int> regions) const;
    void chooseNumberOfDecimals();
    struct TSpan {
        int Region;
        int From;  // columns From … To of Region
        int To;
    };
    void writeLine(int line, std::initializer_list<TSpan> spans, bool bold);
    void writeCell(const TZelReportTableItem* cell, bool bold);
    int bodyStart(int region) const;

    std::array<TRegion, kRegions> mValues;
    std::array<int, kRegions> mMaxColumns{};
    std::array<int, kRegions> mMinColumns{};
    bool mSkipEmptyValueColumns = true;
    int mDefaultNumberOfDecimals = 0;
    bool mAutomaticNumberOfDecimals = false;
    QString mTableName;
    TPrintNewPageHeader mPrintNewPageHeader;
    bool mForceLeftAlignment = false;
    bool mCompactTable = false;
    bool mFitToPageWidth = false;
    QString mFontName;  // empty: the device's or the compact table's
    int mFontSize = 0;
    int mRowLines = 1;
};
