/*
 * Builds a report subject from a tree node, and installs the tree's print-or-preview hook so that
 * it hands the node's kind mapper and that subject to PrintOrPreviewZelReport.
 */
#include "Zel/Report/Forms/ZelTreeRecordPrinting.h"

#include "Zel/TreeRecord/ZelTreeRecord.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

TZelReportSubject ZelReportSubjectOf(const TZelTreeRecord& record) {
    TZelReportSubject subject;
    subject.Item = record.ZelItem();
    // View values are filled only when the node's last edit frame implements IZelReportViewValues;
    // otherwise they keep the subject's default.
    if (const auto* view = dynamic_cast<const IZelReportViewValues*>(record.LastFrameZelEdit()))
        subject.ViewValues = view->ReportViewValues();
    subject.ReportNameSub = ZelReportSubtitle(record.ReportNameSubParts());
    return subject;
}

void InstallZelTreeRecordPrinting() {
    ZelTreeRecordHooks().PrintOrPreview = [](TZelTreeRecord& record, bool preview) {
        return PrintOrPreviewZelReport(record.ZelReportKindMapper(), ZelReportSubjectOf(record), preview);
    };
}
