#include "Zel/Report/ZelExcel.h"

#include <xlsxwriter.h>

namespace {
const TZelFont kDefaultFont;

lxw_color_t rgb(QRgb color) { return lxw_color_t(color & 0xFFFFFF); }
}  // namespace

TZelExcel::TZelExcel() = default;

TZelExcel::~TZelExcel() { CloseDocument(); }

bool TZelExcel::NewDocument(const QString& fileName) {
    CloseDocument();
    mWorkbook = workbook_new(fileName.toLocal8Bit().constData());
    if (!mWorkbook) return false;
    mSheet = workbook_add_worksheet(mWorkbook, "Blad1");
    mCurrentRow = 1;
    mCurrentColumn = 1;
    return mSheet != nullptr;
}

bool TZelExcel::SaveDocument() {
    if (!mWorkbook) return false;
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

lxw_format* TZelExcel::currentFormat() {
    const bool bold = mFont.Bold;
    const bool italic = mFont.Italic || mFont.Indication;
    const bool plain = mFont.Name == kDefaultFont.Name && mFont.Size == kDefaultFont.Size && !bold && !italic &&
                       mFont.Color == kDefaultFont.Color;
    if (plain && !mBackground.isValid()) return nullptr;
    const TFormatKey key{mFont.Name, mFont.Size, bold, italic, mFont.Color.rgb(),
                         mBackground.isValid() ? mBackground.rgb() : 0};
    const auto found = mFormats.find(key);
    if (found != mFormats.end()) return found->second;
    lxw_format* format = workbook_add_format(mWorkbook);
    if (mFont.Name != kDefaultFont.Name) format_set_font_name(format, mFont.Name.toUtf8().constData());
    if (mFont.Size != kDefaultFont.Size) format_set_font_size(format, mFont.Size);
    if (bold) format_set_bold(format);
    if (italic) format_set_italic(format);
    if (mFont.Color != kDefaultFont.Color) format_set_font_color(format, rgb(mFont.Color.rgb()));
    if (mBackground.isValid()) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, rgb(mBackground.rgb()));
    }
    mFormats.emplace(key, format);
    return format;
}

void TZelExcel::SetCurrentValueAsString(const QString& text) {
    if (!mSheet) return;
    worksheet_write_string(mSheet, lxw_row_t(mCurrentRow - 1), lxw_col_t(mCurrentColumn - 1),
                           text.toUtf8().constData(), currentFormat());
}

void TZelExcel::SetCurrentValueAsDouble(double value) {
    if (!mSheet) return;
    worksheet_write_number(mSheet, lxw_row_t(mCurrentRow - 1), lxw_col_t(mCurrentColumn - 1), value,
                           currentFormat());
}
