/*
 * Registers the four LokraAdmin report-kind frames and installs the factory and the print hook
 * that put them to use.
 */
#include "LokraAdmin/Reports/Forms/ZelReportKindMapperFramesLokraAdmin.h"

#include "LokraAdmin/Reports/Forms/FrameZelEditReportKindPenForm.h"
#include "LokraAdmin/Reports/Forms/FrameZelEditReportKindReadingInfo.h"
#include "LokraAdmin/Reports/Forms/FrameZelEditReportKindRoute.h"
#include "Zel/Report/Forms/FormZelEditReport.h"
#include "Zel/Report/Forms/ZelTreeRecordPrinting.h"

TZelReportKindMapperFramesLokraAdmin::TZelReportKindMapperFramesLokraAdmin() {
    // Each frame class is keyed by the report kind class it edits.
    RegisterFrameClass(FrameZelEditReportKindClassOf<TFrameZelEditReportKindRoute>(TZelReportKindRoute::Class()));
    RegisterFrameClass(
        FrameZelEditReportKindClassOf<TFrameZelEditReportKindReadingInfo>(TZelReportKindReadingInfo::Class()));
    RegisterFrameClass(FrameZelEditReportKindClassOf<TFrameZelEditReportKindPenForm>(TZelReportKindPenForm::Class()));
    RegisterFrameClass(FrameZelEditReportKindClassOf<TFrameZelEditReportKindPenFormNewCounter>(
        TZelReportKindPenFormNewCounter::Class()));
}

void InstallLokraAdminReports() {
    // A fresh mapper-frames object is built on each call of the factory.
    SetZelReportKindMapperFramesClass([] { return std::make_unique<TZelReportKindMapperFramesLokraAdmin>(); });
    // Print and preview share one path through the report form; only the preview flag differs.
    SetPrintOrPreviewMethod([](const TZelReportKindMapper& mapper, const TZelReportSubject& subject, bool preview) {
        return FormZelEditReport().PrintOrPreviewZelTreeRecord(mapper, subject, preview);
    });
    InstallZelTreeRecordPrinting();
}
