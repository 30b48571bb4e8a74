/*
 * Paints a laid-out document on a paged device. Paint gives the device a margin-free layout,
 * settles the page range, and hands each page to TPagePainter, which converts the document's
 * inches into device pixels with the device's logical dpi. Fills are painted first, then lines,
 * frames and texts, so shading lies under borders and text.
 */
#include "Zel/Report/ZelReportPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {
constexpr double kPenWidth = 0.007;  // inches, about half a point

class TPagePainter {
public:
    TPagePainter(QPainter& painter, const TZelReportDocument& document, double dpiX, double dpiY)
        : mPainter(painter), mDocument(document), mDpiX(dpiX), mDpiY(dpiY) {}

    void Paint(const TZelReportPage& page) {
        // No pen for fills, so the shaded rectangles get no outline.
        mPainter.setPen(Qt::NoPen);
        for (const TZelReportFill& fill : page.Fills) mPainter.fillRect(rect(fill.Rect), fill.Color);
        QPen pen(Qt::black);
        // The pen width is scaled by the horizontal dpi only.
        pen.setWidthF(kPenWidth * mDpiX);
        mPainter.setPen(pen);
        mPainter.setBrush(Qt::NoBrush);
        std::vector<QLineF> lines;
        lines.reserve(page.Lines.size());
        for (const QLineF& l : page.Lines) lines.emplace_back(point(l.p1()), point(l.p2()));
        // All lines of a page go to the painter in one batch.
        if (!lines.empty()) mPainter.drawLines(lines.data(), int(lines.size()));
        for (const TZelReportFrame& frame : page.Frames) {
            // Zero radii on both axes give a plain rectangle.
            if (frame.RadiusX > 0 || frame.RadiusY > 0)
                mPainter.drawRoundedRect(rect(frame.Rect), frame.RadiusX * mDpiX, frame.RadiusY * mDpiY);
            else
                mPainter.drawRect(rect(frame.Rect));
        }
        // Starting at -1 forces setFont for the first text; after that the font changes only when
        // an index differs from the previous text's.
        int font = -1;
        for (const TZelReportText& text : page.Texts) {
            if (text.Font != font) {
                font = text.Font;
                mPainter.setFont(mDocument.Fonts[std::size_t(font)]);
            }
            if (text.AppendTotalPages) {
                // The total is appended here, and for a centred anchor the whole string is
                // measured with the device's metrics and centred on its x.
                const QString full = text.Text + QString::number(mDocument.PageCount());
                QPointF at = point(text.Position);
                if (text.Anchor == TZelAlignment::Center) at.rx() -= mPainter.fontMetrics().horizontalAdvance(full) / 2.0;
                mPainter.drawText(at, full);
            } else {
                mPainter.drawText(point(text.Position), text.Text);
            }
        }
    }

private:
    QPointF point(const QPointF& inches) const { return {inches.x() * mDpiX, inches.y() * mDpiY}; }
    QRectF rect(const QRectF& inches) const { return {point(inches.topLeft()), point(inches.bottomRight())}; }

    QPainter& mPainter;
    const TZelReportDocument& mDocument;
    double mDpiX;
    double mDpiY;
};
}  // namespace

bool TZelReportPainter::Paint(const TZelReportDocument& document, QPagedPaintDevice& device,
                              const TPageProgress& progress, int fromPage, int toPage) {
    device.setPageLayout(QPageLayout(document.PageSize, document.Orientation, QMarginsF(0, 0, 0, 0)));
    // Zero or less means the first or the last page; toPage is capped at the page count. Example:
    // fromPage 0 and toPage 50 on 12 pages paints 1 to 12; when first exceeds last nothing is
    // painted.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, document.PageCount()) : document.PageCount();
    QPainter painter;
    if (!painter.begin(&device)) return false;
    TPagePainter pagePainter(painter, document, device.logicalDpiX(), device.logicalDpiY());
    for (int page = first; page <= last; ++page) {
        // A cancel returns false before that page is started.
        if (progress && !progress(page)) return false;
        // The device starts with a page, so a new one is requested only between pages.
        if (page > first) device.newPage();
        pagePainter.Paint(document.Pages[std::size_t(page - 1)]);
    }
    return painter.end();
}
