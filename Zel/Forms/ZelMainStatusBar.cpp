/*
 * Builds the main status bar from four fixed-width panels added left to right: the user, a painted
 * strip of three icons, the zoom level and the installation. The user panel's designed width is
 * kept apart from its scaled width, so a later ApplyZoomLevel scales from the designed value and
 * not from an already scaled one.
 */
#include "Zel/Forms/ZelMainStatusBar.h"

#include "Zel/Forms/ZelImages.h"
#include "Zel/Forms/ZelZoom.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kUserPanelWidth = 150;
constexpr int kZoomPanelWidth = 50;
constexpr int kInstallationPanelWidth = 50;

// Paints up to three 16-pixel image icons side by side; the indexes are set directly by
// SetIconIndexes.
class TZelStatusIcons : public QWidget {
public:
    using QWidget::QWidget;
    std::array<int, 3> mIndexes{-1, -1, -1};

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Centres the 16-pixel row vertically; for example, a height of 22 gives a top of 3.
        const int top = (height() - 16) / 2;
        for (int slot = 0; slot < 3; ++slot) {
            if (mIndexes[slot] < 0) continue;  // the background shows through
            ZelImageIcon(mIndexes[slot]).paint(&painter, QRect(slot * 16, top, 16, 16));
        }
    }
};

// Makes a fixed-width, vertically centred text panel and appends it, so the order of calls sets
// the panels' order.
QLabel* addPanel(QStatusBar* bar, const char* name, int width, Qt::Alignment alignment) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedWidth(width);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    bar->addWidget(panel);
    return panel;
}
}  // namespace

TZelMainStatusBar::TZelMainStatusBar(QWidget* parent) : QStatusBar(parent), mUserPanelWidth(kUserPanelWidth) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    setMinimumHeight(22);
    PanelUser = addPanel(this, "PanelUser", kUserPanelWidth, Qt::AlignLeft);
    PanelIcons = new TZelStatusIcons(this);
    PanelIcons->setObjectName(QStringLiteral("PanelIcons"));
    // 48 pixels holds exactly three 16-pixel slots.
    PanelIcons->setFixedWidth(48);
    addWidget(PanelIcons);
    PanelZoom = addPanel(this, "PanelZoom", kZoomPanelWidth, Qt::AlignLeft);
    PanelInstallation = addPanel(this, "PanelInstallation", kInstallationPanelWidth, Qt::AlignRight);
}

void TZelMainStatusBar::SetIconIndexes(const std::array<int, 3>& indexes) {
    // The cast holds because the constructor always creates PanelIcons as a TZelStatusIcons.
    static_cast<TZelStatusIcons*>(PanelIcons)->mIndexes = indexes;
    PanelIcons->update();
}

void TZelMainStatusBar::SetUserPanelWidth(int designedWidth) {
    mUserPanelWidth = designedWidth;
    PanelUser->setFixedWidth(ZoomScaled(mUserPanelWidth));
}

void TZelMainStatusBar::ApplyZoomLevel() {
    PanelUser->setFixedWidth(ZoomScaled(mUserPanelWidth));
    PanelZoom->setFixedWidth(ZoomScaled(kZoomPanelWidth));
    PanelInstallation->setFixedWidth(ZoomScaled(kInstallationPanelWidth));
}
