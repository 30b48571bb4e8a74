#pragma once
// The print engine's report object: a paged canvas measured in inches with a
// current position and font, eight numbered font slots, line and page control,
// and the events that print the page header and footer. What it prints is
// recorded page by page in a TZelReportDocument; the painter puts the
// document on a PDF writer or a printer afterwards, when the total number of
// pages is known (ZelReportPainter.h).
//
// YPos is the baseline of the current line, which reaches one line height
// up from there. Texts measure with the fonts of a 1200 dpi device, the
// resolution of the PDF writer.
#include "Zel/Report/ZelReportDocument.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <optional>

struct TZelReportPageSetup {
    QPageSize PageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double Margin = 0.5;  // inches, on all four sides
};

// The paper a report asks for: empty is A4, "C5" the C5 envelope, any other
// name a paper size of that name (A4 when none is called so).
QPageSize ZelReportPageSize(const QString& usePaper);

// Thrown when the user cancels a run; the executor ends the run quietly.
class EZelReportAbort : public std::exception {
public:
    const char* what() const noexcept override { return "report cancelled"; }
};

class TZelReportPrinter {
public:
    using TPageEvent = std::function<void(TZelReportPrinter& printer)>;
    // Called as each page begins (its number); false cancels the run (EZelReportAbort).
    using TPageProgress = std::function<bool(int page)>;

    explicit TZelReportPrinter(const TZelReportPageSetup& setup = {});
    ~TZelReportPrinter();
    TZelReportPrinter(const TZelReportPrinter&) = delete;
    TZelReportPrinter& operator=(const TZelReportPrinter&) = delete;

    // The page events; set before Start. The footer's height is kept free at
    // the bottom of every page.
    void SetPageHeader(TPageEvent header) { mHeader = std::move(header); }
    void SetPageFooter(TPageEvent footer, double height);
    void SetPageProgress(TPageProgress progress) { mProgress = std::move(progress); }

    // The first page (with its header); then print; Finish ends the last page
    // (with its footer) and hands over the document.
    void Start();
    std::unique_ptr<TZelReportDocument> Finish();

    // --- Page geometry, inches.
    double PageWidth() const { return mPageWidth; }
    double PageHeight() const { return mPageHeight; }
    double LeftMargin() const { return mSetup.Margin; }
    double RightMargin() const { return mSetup.Margin; }
    double TopMargin() const { return mSetup.Margin; }
    double BottomMargin() const { return mSetup.Margin; }
    double LineStart() const { return LeftMargin(); }
    double LineEnd() const { return mPageWidth - RightMargin(); }
    int CurrentPage() const { return static_cast<int>(mDocument->Pages.size()); }

    // --- Fonts. SetFont keeps bold and italic.
    void SetFont(const QString& name, double pointSize);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    bool Bold() const { return mFont.bold(); }
    bool Italic() const { return mFont.italic(); }
    QString FontName() const { return mFont.family(); }
    double FontSize() const { return mFont.pointSizeF(); }
    void SaveFont(int slot);        // 1 … 8
    bool RestoreFont(int slot);     // false for a slot never saved
    double LineHeight() const;      // of the current font
    double TextWidth(const QString& text) const;  // in the current font

    // --- Position and line control.
    double XPos() const { return mXPos; }
    double YPos() const { return mYPos; }
    void SetXPos(double x) { mXPos = x; }
    void SetYPos(double y) { mYPos = y; }
    // The next line: YPos one line height down, XPos at the line start.
    void NewLine();
    // Ends the page with its footer and begins the next with its header.
    void NewPage();
    // Lines of the current height that fit from the current line down to the
    // bottom of the page's body, the current line included.
    int LinesLeft() const;

    // --- Output. A text printed on a line below the body begins a new page first.
    void Print(const QString& text);  // at XPos, which moves past it
    void PrintLeft(const QString& text, double x);
    void PrintCenter(const QString& text, double x);
    void PrintRight(const QString& text, double x);
    // Centred on x, followed by the total number of pages.
    void PrintCenterWithTotalPages(const QString& text, double x);
    void FillRect(const QRectF& rect, const QColor& color);
    void DrawLine(const QPointF& from, const QPointF& to);
    void DrawFrame(const QRectF& rect, double radiusX = 0, double radiusY = 0);

private:
    struct TFontEntry {
        QFont Font;
        QFontMetricsF Metrics;
        mutable QHash<QString, double> Widths;
    };

    int fontIndex(const QFont& font) const;
    const TFontEntry& current() const { return *mFonts[std::size_t(mFontIndex)]; }
    void selectFont(const QFont& font);
    void beginPage();
    void endPage();
    void printAt(const QString& text, double x, TZelAlignment anchor, bool appendTotalPages);
    TZelReportPage& page() { return mDocument->Pages.back(); }

    TZelReportPageSetup mSetup;
    double mPageWidth = 0;
    double mPageHeight = 0;
    TPageEvent mHeader;
    TPageEvent mFooter;
    double mFooterHeight = 0;
    TPageProgress mProgress;
    bool mInPageEvent = false;

    QImage mMeasureDevice;
    mutable std::vector<std::unique_ptr<TFontEntry>> mFonts;
    QFont mFont;
    int mFontIndex = 0;
    std::array<std::optional<QFont>, 9> mSlots;
    double mXPos = 0;
    double mYPos = 0;
    std::unique_ptr<TZelReportDocument> mDocument;
};
