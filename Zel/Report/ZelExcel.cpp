/*
 * Writes one worksheet through libxlsxwriter with a 1-based current cell that becomes
 * libxlsxwriter's 0-based row and column at each write. Each write turns the current font,
 * background and number format into a workbook format, cached by those values so equal looks share
 * one format. It also widens the recorded width of the column. SaveDocument sets the widths and
 * then closes the workbook, which writes the file. Writes before NewDocument, or after a save, do
 * nothing because there is no sheet.
 */
#include "Zel/Report/ZelExcel.h"

#include <xlsxwriter.h>

#include <QLocale>

#include <algorithm>

namespace {
const TZelFont kDefaultFont;
// Column widths in characters: the sheet's default at least, never wider than a screen's half.
constexpr int kNarrowestColumn = 9;
constexpr int kWidestColumn = 60;

// The decimals a number format shows: the zeros after its first ".".
int decimalsOf(const QString& format) {
    const qsizetype point = format.indexOf(u'.');
    int decimals = 0;
    // Counts only the zeros right after the first point: "#,##0.00" gives 2, and a format with no
    // point, such as "+0%;-0%;0%", gives 0 because the loop needs point >= 0.
    for (qsizetype i = point + 1; point >= 0 && i < format.size() && format[i] == u'0'; ++i) ++decimals;
    return decimals;
}

// Keeps the 0xRRGGBB bits of the colour and drops its alpha byte.
lxw_color_t rgb(QRgb color) { return lxw_color_t(color & 0xFFFFFF); }
}  // namespace

TZelExcel::TZelExcel() = default;

TZelExcel::~TZelExcel() { CloseDocument(); }

bool TZelExcel::NewDocument(const QString& fileName) {
    // An open workbook is closed first, which writes it to its own file.
    CloseDocument();
    mWorkbook = workbook_new(fileName.toLocal8Bit().constData());
    if (!mWorkbook) return false;
    mSheet = workbook_add_worksheet(mWorkbook, "Blad1");
    // Row and column restart at 1 and old widths are cleared, so a second document keeps nothing
    // of the first.
    mCurrentRow = 1;
    mCurrentColumn = 1;
    mColumnWidths.clear();
    return mSheet != nullptr;
}

bool TZelExcel::SaveDocument() {
    if (!mWorkbook) return false;
    // The widths must be set while the sheet still exists, before workbook_close; the cached
    // formats belonged to the closed workbook, so the map is cleared with it.
    setColumnWidths();
    const lxw_error error = workbook_close(mWorkbook);
    mWorkbook = nullptr;
    mSheet = nullptr;
    mFormats.clear();
    return error == LXW_NO_ERROR;
}

void TZelExcel::CloseDocument() {
    if (!mWorkbook) return;
    // libxlsxwriter frees a workbook only by writing it: the file is written
    // and then removed by the caller who asked for no document.
    workbook_close(mWorkbook);
    mWorkbook = nullptr;
    mSheet = nullptr;
    mFormats.clear();
}

void TZelExcel::NextRow() {
    ++mCurrentRow;
    mCurrentColumn = 1;
}

void TZelExcel::NextColumn() { ++mCurrentColumn; }

void TZelExcel::GotoRow(int row) {
    mCurrentRow = row;
    mCurrentColumn = 1;
}

void TZelExcel::SetCurrentFont(const TZelFont& font) { mFont = font; }

void TZelExcel::SetCurrentBackground(const QColor& color) { mBackground = color; }

void TZelExcel::SetCurrentNumberFormat(const QString& format) { mNumberFormat = format; }

void TZelExcel::widen(qsizetype characters) {
    const auto column = std::size_t(mCurrentColumn - 1);
    if (mColumnWidths.size() <= column) mColumnWidths.resize(column + 1, 0);
    // Keeps the widest value of each column, capped at 60 characters; columns past the vector's
    // end are added at width 0.
    mColumnWidths[column] = std::max(mColumnWidths[column], int(std::min<qsizetype>(characters, kWidestColumn)));
}

void TZelExcel::setColumnWidths() {
    for (std::size_t c = 0; c < mColumnWidths.size(); ++c) {
        // Room for the filter arrow and the margins a sheet keeps around a value.
        const int width = std::max(kNarrowestColumn, mColumnWidths[c] + 2);
        worksheet_set_column(mSheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
}

lxw_format* TZelExcel::currentFormat() {
    const bool bold = mFont.Bold;
    // An indication counts as italic, as in TZelFont::ToQFont.
    const bool italic = mFont.Italic || mFont.Indication;
    const bool plain = mFont.Name == kDefaultFont.Name && mFont.Size == kDefaultFont.Size && !bold && !italic &&
                       mFont.Color == kDefaultFont.Color;
    // Null means the sheet's default look, returned when nothing differs from the default font and
    // there is neither a background nor a number format.
    if (plain && !mBackground.isValid() && mNumberFormat.isEmpty()) return nullptr;
    // With no background the key holds 0, while a valid colour's rgb() carries its alpha byte, so
    // even a black fill gets its own key.
    const TFormatKey key{mFont.Name, mFont.Size, bold, italic, mFont.Color.rgb(),
                         mBackground.isValid() ? mBackground.rgb() : 0, mNumberFormat};
    const auto found = mFormats.find(key);
    if (found != mFormats.end()) return found->second;
    lxw_format* format = workbook_add_format(mWorkbook);
    // Each property is set only where it differs from the default font, so unchanged ones keep the
    // workbook's default.
    if (mFont.Name != kDefaultFont.Name) format_set_font_name(format, mFont.Name.toUtf8().constData());
    if (mFont.Size != kDefaultFont.Size) format_set_font_size(format, mFont.Size);
    if (bold) format_set_bold(format);
    if (italic) format_set_italic(format);
    if (mFont.Color != kDefaultFont.Color) format_set_font_color(format, rgb(mFont.Color.rgb()));
    if (mBackground.isValid()) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, rgb(mBackground.rgb()));
    }
    if (!mNumberFormat.isEmpty()) format_set_num_format(format, mNumberFormat.toUtf8().constData());
    mFormats.emplace(key, format);
    return format;
}

void TZelExcel::SetCurrentValueAsString(const QString& text) {
    if (!mSheet) return;
    widen(text.size());
    worksheet_write_string(mSheet, lxw_row_t(mCurrentRow - 1), lxw_col_t(mCurrentColumn - 1),
                           text.toUtf8().constData(), currentFormat());
}

void TZelExcel::SetCurrentValueAsDouble(double value) {
    if (!mSheet) return;
    // The width estimate is the value printed in the user's locale with the format's decimals,
    // plus 2 for a per cent format. For example, 0.25 with "+0%;-0%;0%" prints as "0", which gives
    // 1 + 2 = 3.
    widen(QLocale().toString(value, 'f', decimalsOf(mNumberFormat)).size() + (mNumberFormat.contains(u'%') ? 2 : 0));
    worksheet_write_number(mSheet, lxw_row_t(mCurrentRow - 1), lxw_col_t(mCurrentColumn - 1), value,
                           currentFormat());
}

void TZelExcel::SetCurrentValueAsDate(const QDate& date) {
    if (!mSheet) return;
    // A date counts as 10 characters, the length of a "yyyy-mm-dd" date.
    widen(10);
    // The time of day is midnight; only the date parts are written.
    lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0.0};
    worksheet_write_datetime(mSheet, lxw_row_t(mCurrentRow - 1), lxw_col_t(mCurrentColumn - 1), &value,
                             currentFormat());
}

void TZelExcel::SetCurrentValueAsBlank() {
    if (!mSheet) return;
    // A blank without a format is no cell at all.
    if (lxw_format* format = currentFormat())
        worksheet_write_blank(mSheet, lxw_row_t(mCurrentRow - 1), lxw_col_t(mCurrentColumn - 1), format);
}
