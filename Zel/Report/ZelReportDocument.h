#pragma once
// A laid-out report: its pages as lists of what to draw, in inches from the
// paper's top-left corner. The print engine's report object records it
// (TZelReportPrinter); the painter puts it on a PDF writer or a printer once
// the total number of pages is known (ZelReportPainter.h).
#include "Zel/Report/ZelReportDevice.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <vector>

struct TZelReportText {
    QPointF Position;  // the anchor on the baseline: left end, or the middle when centred
    QString Text;
    int Font = 0;  // index into TZelReportDocument::Fonts
    TZelAlignment Anchor = TZelAlignment::Left;
    // The total number of pages follows the text (the page footer's "Sida n av total").
    bool AppendTotalPages = false;
};

struct TZelReportFill {
    QRectF Rect;
    QColor Color;
};

struct TZelReportFrame {
    QRectF Rect;
    double RadiusX = 0;  // 0: square corners
    double RadiusY = 0;
};

struct TZelReportPage {
    std::vector<TZelReportFill> Fills;
    std::vector<TZelReportFrame> Frames;
    std::vector<QLineF> Lines;
    std::vector<TZelReportText> Texts;

    // Joins lines that continue one another on the same horizontal or
    // vertical, so that the sides cells share are drawn once.
    void MergeLines();
};

struct TZelReportDocument {
    QPageSize PageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    std::vector<QFont> Fonts;
    std::vector<TZelReportPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
};
