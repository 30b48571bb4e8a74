/*
 * Keeps one process-wide zoom level in per mille and scales integers and widget fonts by it. Fonts
 * are scaled from the font stored on the widget at its first call.
 */
#include "Zel/Forms/ZelZoom.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
int gZoomLevel = kZoomLevelDefault;

// Where the font a widget was designed with is kept.
constexpr char kDesignedFont[] = "zelDesignedFont";

// Divides by 1000 and rounds halves away from zero: 1500 gives 2 and -1500 gives -2.
int roundPerMille(double value) { return static_cast<int>(std::lround(value / 1000.0)); }
}  // namespace

int ZoomLevel() { return gZoomLevel; }
void SetZoomLevel(int level) { gZoomLevel = ClampZoomLevel(level); }
int ClampZoomLevel(int level) { return std::clamp(level, kZoomLevelMin, kZoomLevelMax); }

int ZoomedLevel(int level, int numerator) {
    // For example, level 1000 with numerator 1100 gives 1100000, which becomes 1100 and stays
    // within the clamp.
    return ClampZoomLevel(roundPerMille(static_cast<double>(level) * numerator));
}

int ZoomScaled(int value) { return roundPerMille(static_cast<double>(value) * gZoomLevel); }

void ScaleWidgetToZoomLevel(QWidget* widget) {
    QVariant designed = widget->property(kDesignedFont);
    if (!designed.isValid()) {
        designed = widget->font();
        widget->setProperty(kDesignedFont, designed);
    }
    QFont font = designed.value<QFont>();
    const double factor = gZoomLevel / 1000.0;
    // A font sized in points is scaled in points; otherwise its pixel size is scaled with at least
    // 1 pixel. A font with neither is set unchanged.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    widget->setFont(font);
}
