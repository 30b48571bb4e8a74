#pragma once
// The main frame's status bar: the user, three status icons, the zoom level
// and a right-aligned description of the installation.
#include <QStatusBar>

#include <array>

class QLabel;

class TZelMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TZelMainStatusBar(QWidget* parent = nullptr);

    QLabel* PanelUser = nullptr;          // panel 1
    QWidget* PanelIcons = nullptr;        // panel 2: three 16-pixel slots
    QLabel* PanelZoom = nullptr;          // panel 3
    QLabel* PanelInstallation = nullptr;  // panel 4

    // Image indexes of the three icon slots; -1 leaves a slot empty.
    void SetIconIndexes(const std::array<int, 3>& indexes);
    // The user's panel's width at 100 %, scaled to the zoom level.
    void SetUserPanelWidth(int designedWidth);
    // The text panels' widths follow the zoom level as their texts do; the
    // 16-pixel icons keep theirs.
    void ApplyZoomLevel();

private:
    int mUserPanelWidth;
};
