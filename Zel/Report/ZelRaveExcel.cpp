#include "Zel/Report/ZelRaveExcel.h"

void TZelRaveExcel::WriteCell(const QString& text, const TZelFont& font, const QColor& fill) {
    mExcel.SetCurrentFont(font);
    mExcel.SetCurrentBackground(fill);
    TZelCellNumber number;
    if (mNumbers.Read(text, number)) mExcel.SetCurrentValueAsDouble(number.Value);
    else mExcel.SetCurrentValueAsString(text);
    mExcel.NextColumn();
}
