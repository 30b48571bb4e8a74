#pragma once
// A spreadsheet being written: one workbook with one sheet "Blad1", written
// as an .xlsx file with libxlsxwriter. A current cell moves through the
// sheet (row and column from 1); values are written there as text or
// number with a font and an optional background.
//
// The font is set only where it differs from "Times New Roman", 10 points,
// plain, black: a cell in that font gets none (the workbook's default).
// Numbers and dates carry a number format ("#,##0.0", "yyyy-mm-dd"), which
// the spreadsheet shows in its user's language. Each column is made as wide
// as its widest value (within bounds), so that no number shows as "###".
#include "Zel/Report/ZelFont.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TZelExcel {
public:
    TZelExcel();
    ~TZelExcel();  // a document never saved is dropped with its temporary files
    TZelExcel(const TZelExcel&) = delete;
    TZelExcel& operator=(const TZelExcel&) = delete;

    // A new workbook to be saved as fileName (written there by SaveDocument).
    bool NewDocument(const QString& fileName);
    // Writes the workbook to its file; false when it cannot be written. The document is closed either way.
    bool SaveDocument();
    void CloseDocument();

    int CurrentRow() const { return mCurrentRow; }
    int CurrentColumn() const { return mCurrentColumn; }
    void NextRow();  // the next row, column 1
    void NextColumn();
    void GotoRow(int row);

    void SetCurrentValueAsString(const QString& text);
    void SetCurrentValueAsDouble(double value);
    void SetCurrentValueAsDate(const QDate& date);
    // No value, only the cell's look (a filled empty cell).
    void SetCurrentValueAsBlank();
    // What the next value written in the current cell looks like.
    void SetCurrentFont(const TZelFont& font);
    void SetCurrentBackground(const QColor& color);
    // Empty for the general format.
    void SetCurrentNumberFormat(const QString& format);

private:
    using TFormatKey = std::tuple<QString, int, bool, bool, QRgb, QRgb, QString>;
    lxw_format* currentFormat();
    // The current column is at least this many characters wide.
    void widen(qsizetype characters);
    void setColumnWidths();

    lxw_workbook* mWorkbook = nullptr;
    lxw_worksheet* mSheet = nullptr;
    int mCurrentRow = 1;
    int mCurrentColumn = 1;
    TZelFont mFont;
    QColor mBackground;
    QString mNumberFormat;
    std::map<TFormatKey, lxw_format*> mFormats;  // owned by the workbook
    std::vector<int> mColumnWidths;              // characters, by column from 0
};
