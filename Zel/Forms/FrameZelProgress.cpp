/*
 * Wraps one QProgressBar, ranged 0 to 100 with no text and no margins, and passes the IZelProgress
 * getters and setters straight through to it. Progress adds one step and then runs pending events.
 */
#include "Zel/Forms/FrameZelProgress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

TFrameZelProgress::TFrameZelProgress(QWidget* parent) : QWidget(parent) {
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProgressBar);
}

// This reports whether the widget was hidden itself, so it stays true while only a parent window
// is hidden.
bool TFrameZelProgress::GetVisible() const { return !isHidden(); }
void TFrameZelProgress::SetVisible(bool visible) { setVisible(visible); }
int TFrameZelProgress::GetMin() const { return ProgressBar->minimum(); }
void TFrameZelProgress::SetMin(int value) { ProgressBar->setMinimum(value); }
int TFrameZelProgress::GetMax() const { return ProgressBar->maximum(); }
void TFrameZelProgress::SetMax(int value) { ProgressBar->setMaximum(value); }
int TFrameZelProgress::GetPosition() const { return ProgressBar->value(); }
void TFrameZelProgress::SetPosition(int value) { ProgressBar->setValue(value); }

void TFrameZelProgress::Progress() {
    // At the maximum the value stays put, but events are still processed, so the window keeps
    // repainting on every call.
    if (ProgressBar->value() < ProgressBar->maximum()) ProgressBar->setValue(ProgressBar->value() + 1);
    QCoreApplication::processEvents();
}
