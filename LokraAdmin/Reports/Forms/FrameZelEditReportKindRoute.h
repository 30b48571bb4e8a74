#pragma once
// The route report in the print dialog; it has no choices.
#include "LokraAdmin/Reports/ZelReportKindRoute.h"
#include "Zel/Report/Forms/FrameZelEditReportKind.h"

class TFrameZelEditReportKindRoute : public TFrameZelEditReportKind {
public:
    explicit TFrameZelEditReportKindRoute(QWidget* parent)
        : TFrameZelEditReportKind(TZelReportKindRoute::Class(), parent) {}
};
