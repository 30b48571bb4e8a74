#pragma once
// A spreadsheet being written: one workbook with one sheet "Blad1", written
// as an .xlsx file with libxlsxwriter. A current cell moves through the
// sheet (row and column from 1); values are written there as text or
// number with a font and an optional background.
//
// The font is set only where it differs from "Times New Roman", 10 points,
// plain, black: a cell in that font gets none (the workbook's default).
#include "Zel/Report/ZelFont.h"

#include <QColor>
#include <QString>

#include <map>
#include <tuple>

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
    // What the next value written in the current cell looks like.
    void SetCurrentFont(const TZelFont& font);
    void SetCurrentBackground(const QColor& color);

private:
    using TFormatKey = std::tuple<QString, int, bool, bool, QRgb, QRgb>;
    lxw_format* currentFormat();

    lxw_workbook* mWorkbook = nullptr;
    lxw_worksheet* mSheet = nullptr;
    int mCurrentRow = 1;
    int mCurrentColumn = 1;
    TZelFont mFont;
    QColor mBackground;
    std::map<TFormatKey, lxw_format*> mFormats;  // owned by the workbook
};
