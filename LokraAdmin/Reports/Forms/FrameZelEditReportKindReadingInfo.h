#pragma once
// The reading list in the print dialog; it has no choices (the dashboard's
// filter and order come with the node).
#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "Zel/Report/Forms/FrameZelEditReportKind.h"

class TFrameZelEditReportKindReadingInfo : public TFrameZelEditReportKind {
public:
    explicit TFrameZelEditReportKindReadingInfo(QWidget* parent)
        : TFrameZelEditReportKind(TZelReportKindReadingInfo::Class(), parent) {}
};
