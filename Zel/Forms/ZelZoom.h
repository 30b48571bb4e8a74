#pragma once
// The application-wide zoom level in per mille of the designed size (1000 = 100 %).
// Windows are built at 100 % and scaled to the level when they are created.
class QWidget;

constexpr int kZoomLevelDefault = 1000;
constexpr int kZoomLevelMin = 250;
constexpr int kZoomLevelMax = 4000;

int ZoomLevel();
// Stores the level clamped to kZoomLevelMin..kZoomLevelMax, so that a stored 0
// or a long run of zoom steps cannot reach a level that "Zoom 100%" cannot undo.
void SetZoomLevel(int level);
int ClampZoomLevel(int level);

// level × numerator / 1000, to the nearest integer (halves away from zero), clamped.
int ZoomedLevel(int level, int numerator);
// value × zoom level / 1000, to the nearest integer.
int ZoomScaled(int value);

// Sets the widget's font to its designed font × zoom level / 1000. The designed
// font is remembered on the first call, so repeated zooming never drifts.
void ScaleWidgetToZoomLevel(QWidget* widget);
