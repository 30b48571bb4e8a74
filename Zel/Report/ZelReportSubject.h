#pragma once
// What a node of the navigation tree hands over when it is printed: its
// report kinds (the mapper its tree record owns), its record, what its view
// shows, and the subtitle from its place in the tree. The tree's print and
// preview commands call PrintOrPreviewZelReport, which the start-up points
// at the print dialog; the tree layer thus needs no windows.
#include <QString>
#include <QStringList>

#include <any>
#include <functional>

class TZelItem;
class TZelReportKindMapper;

struct TZelReportSubject {
    // The record of the node (not owned), or null for a node without one.
    TZelItem* Item = nullptr;
    // What the node's view shows that a report follows (the reading list's
    // filter and order), by the type its report kind knows; empty for none.
    std::any ViewValues;
    // The subtitle (ZelReportSubtitle).
    QString ReportNameSub;
};

// A node's view whose contents a report follows (the dashboard's filter
// and order) answers them through this interface.
class IZelReportViewValues {
public:
    virtual ~IZelReportViewValues() = default;
    virtual std::any ReportViewValues() const = 0;
};

// The subtitle from a node's place in the tree: the report-name parts of the
// node and its parents, the node first, up to but without a company node.
// Each part without its surrounding blanks, left out when empty or
// "Företag" or "Fastigheter", followed by ", "; the outermost comes first.
QString ZelReportSubtitle(const QStringList& partsFromNodeUp);

// The process-wide hook behind the print and preview commands of the tree.
using TZelPrintOrPreviewMethod =
    std::function<bool(const TZelReportKindMapper& mapper, const TZelReportSubject& subject, bool preview)>;
void SetPrintOrPreviewMethod(TZelPrintOrPreviewMethod method);
// False when no method is set or the report was not run.
bool PrintOrPreviewZelReport(const TZelReportKindMapper& mapper, const TZelReportSubject& subject, bool preview);
