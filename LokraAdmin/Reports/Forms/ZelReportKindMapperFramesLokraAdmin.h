#pragma once
// The product's report-kind frames: the route report, the reading list and the pen's two forms.
// The start-up names this class (InstallLokraAdminReports).
#include "Zel/Report/Forms/ZelReportKindMapperFrames.h"

class TZelReportKindMapperFramesLokraAdmin : public TZelReportKindMapperFrames {
public:
    TZelReportKindMapperFramesLokraAdmin();
};

// Names the product's frames for the print dialog and points the tree's
// print and preview commands at the dialog.
void InstallLokraAdminReports();
