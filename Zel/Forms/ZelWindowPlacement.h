#pragma once
// Rules that keep a restored window and tree on the screen.
#include <QSize>

struct TZelWindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TZelWindowPlacement&) const = default;
};

// A saved placement fitted to the screen: a size not smaller than the screen
// becomes the screen's with the position 0; a position at or beyond the
// screen's far edge becomes 0. Negative positions stay (a monitor on the left).
TZelWindowPlacement FitWindowPlacement(TZelWindowPlacement saved, QSize screen);

constexpr int kTreeWidthMin = 50;
// A saved tree width: at most the parent's width minus the splitter's, at least kTreeWidthMin.
int FitTreeWidth(int saved, int parentWidth, int splitterWidth);
