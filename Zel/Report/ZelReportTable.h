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

#include <array>
#include <climits>
#include <optional>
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

// One cell: a text, or a number (-1 for none, printed empty) with its
// decimals and an indication flag that prints the cell in italics.
class TZelReportTableItem {
public:
    enum class TKind { String, DoubleWithIndication };

    static TZelReportTableItem String(const QString& value);
    static TZelReportTableItem Double(double value, int numberOfDecimals, bool indication = false);

    TKind Kind() const { return mKind; }
    TZelAlignment Alignment = TZelAlignment::Right;
    bool Bold = false;  // kept, but the region decides what prints bold
    bool Italic = false;

    const QString& StringValue() const { return mString; }
    double DoubleValue() const { return mDouble; }
    int NumberOfDecimals() const { return mNumberOfDecimals; }
    bool Indication() const { return mIndication; }
    void SetString(const QString& value) { mString = value; }
    void SetDouble(double value) { mDouble = value; }
    void SetNumberOfDecimals(int decimals) { mNumberOfDecimals = decimals; }
    void SetIndication(bool indication) { mIndication = indication; }

    // The text; a number with its decimals in the user's format, empty for -1.
    QString AsString() const;

private:
    TKind mKind = TKind::String;
    QString mString;
    double mDouble = -1;
    int mNumberOfDecimals = 0;
    bool mIndication = false;
};

// The shared number-to-text conversion of reports: grouped thousands and
// exactly `decimals` decimals in the user's format; empty for -1.
QString ZelReportNumberText(double value, int decimals);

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
    TZelReportTableItem& SetIndexStringValues(int line, int column, int region, const QString& text);
    TZelReportTableItem& SetIndexDoubleValues(int line, int column, int region, double value);
    TZelReportTableItem& SetIndexIndicationValues(int line, int column, int region, bool indication);
    QString GetIndexStringValues(int line, int column, int region) const;  // empty without a cell
    double GetIndexDoubleValues(int line, int column, int region) const;   // -1 without a cell
    bool GetIndexIndicationValues(int line, int column, int region) const;
    // The cell at a place, or null.
    const TZelReportTableItem* GetIndexValues(int line, int column, int region) const;
    TZelReportTableItem& SetIndexValues(int line, int column, int region, const TZelReportTableItem& cell);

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
    void SetFitToPageWidth(bool fit) { mFitToPageWidth = fit; }

private:
    using TLine = std::vector<std::optional<TZelReportTableItem>>;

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

    std::array<std::vector<TLine>, kRegions> mValues;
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
};
