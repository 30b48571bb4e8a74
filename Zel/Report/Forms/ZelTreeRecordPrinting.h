#pragma once
// Points the tree's print and preview commands (ZelTreeRecordHooks) at the
// process's print-or-preview method: a node hands over its report kinds, its
// record, what its view shows (when the view answers IZelReportViewValues)
// and the subtitle from its place in the tree.
#include "Zel/Report/ZelReportSubject.h"

class TZelTreeRecord;

// What a node hands to the print dialog.
TZelReportSubject ZelReportSubjectOf(const TZelTreeRecord& record);
void InstallZelTreeRecordPrinting();
