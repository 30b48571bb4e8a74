/*
 * Turns the report font into a QFont from its name, size and style; the colour does not go into
 * the QFont.
 */
#include "Zel/Report/ZelFont.h"

QFont TZelFont::ToQFont() const {
    QFont font(Name);
    font.setPointSize(Size);
    font.setBold(Bold);
    font.setItalic(Italic || Indication);
    return font;
}
