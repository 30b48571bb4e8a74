/*
 * Fits a saved window rectangle and a saved tree width to the available space so that a restored
 * window stays on the screen.
 */
#include "Zel/Forms/ZelWindowPlacement.h"

#include <algorithm>

TZelWindowPlacement FitWindowPlacement(TZelWindowPlacement saved, QSize screen) {
    TZelWindowPlacement p = saved;
    // For example, a width of 2000 on a 1920-wide screen becomes 1920 with left 0.
    if (p.width >= screen.width()) {
        p.width = screen.width();
        p.left = 0;
    }
    if (p.height >= screen.height()) {
        p.height = screen.height();
        p.top = 0;
    }
    if (p.top >= screen.height()) p.top = 0;
    if (p.left >= screen.width()) p.left = 0;
    return p;
}

int FitTreeWidth(int saved, int parentWidth, int splitterWidth) {
    return std::max(kTreeWidthMin, std::min(saved, parentWidth - splitterWidth));
}
