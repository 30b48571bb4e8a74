#pragma once
// The pen's two forms in the print dialog; they have no choices (the pen
// comes with the node, the period begins on the first day of next month).
#include "LokraAdmin/Reports/ZelReportKindPenForm.h"
#include "Zel/Report/Forms/FrameZelEditReportKind.h"

class TFrameZelEditReportKindPenForm : public TFrameZelEditReportKind {
public:
    explicit TFrameZelEditReportKindPenForm(QWidget* parent)
        : TFrameZelEditReportKind(TZelReportKindPenForm::Class(), parent) {}
};

class TFrameZelEditReportKindPenFormNewCounter : public TFrameZelEditReportKind {
public:
    explicit TFrameZelEditReportKindPenFormNewCounter(QWidget* parent)
        : TFrameZelEditReportKind(TZelReportKindPenFormNewCounter::Class(), parent) {}
};
