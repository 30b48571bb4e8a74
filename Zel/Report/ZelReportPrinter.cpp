/*
 * Lays a report out into pages measured in inches. Text is measured on a small image set to 1200
 * dpi; fonts are kept once each in an index table with their metrics and a width cache. Start
 * opens the first page, every print goes through printAt, which breaks the page when no line is
 * left, the header runs in beginPage and the footer in endPage with page breaks held off. Finish
 * closes the last page, copies the font table into the document and hands it over.
 */
#include "Zel/Report/ZelReportPrinter.h"

#include <cmath>

namespace {
// Every metric is divided by this to get inches.
constexpr int kMeasureDpi = 1200;
}  // namespace

// Empty means A4, "C5" means the C5 envelope, otherwise the name or key is matched
// case-insensitively; an unknown paper falls back to A4.
QPageSize ZelReportPageSize(const QString& usePaper) {
    if (usePaper.isEmpty()) return QPageSize(QPageSize::A4);
    if (usePaper.compare(QLatin1String("C5"), Qt::CaseInsensitive) == 0) return QPageSize(QPageSize::C5E);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto pageSizeId = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::name(pageSizeId).compare(usePaper, Qt::CaseInsensitive) == 0 ||
            QPageSize::key(pageSizeId).compare(usePaper, Qt::CaseInsensitive) == 0)
            return QPageSize(pageSizeId);
    }
    return QPageSize(QPageSize::A4);
}

TZelReportPrinter::TZelReportPrinter(const TZelReportPageSetup& setup)
    : mSetup(setup), mMeasureDevice(1, 1, QImage::Format_RGB32), mDocument(std::make_unique<TZelReportDocument>()) {
    // Landscape swaps the sides: A4 at 8.27 by 11.69 inches becomes 11.69 wide.
    const QSizeF size = setup.PageSize.size(QPageSize::Inch);
    const bool landscape = setup.Orientation == QPageLayout::Landscape;
    mPageWidth = landscape ? size.height() : size.width();
    mPageHeight = landscape ? size.width() : size.height();
    mDocument->PageSize = setup.PageSize;
    mDocument->Orientation = setup.Orientation;
    // 1200 / 0.0254 is about 47244 dots per metre, so the image reports about 1200 dpi to the font
    // metrics.
    const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
    mMeasureDevice.setDotsPerMeterX(dotsPerMeter);
    mMeasureDevice.setDotsPerMeterY(dotsPerMeter);
    // Selecting a font here means a current font entry exists before any SetFont.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(10);
    selectFont(font);
}

TZelReportPrinter::~TZelReportPrinter() = default;

void TZelReportPrinter::SetPageFooter(TPageEvent footer, double height) {
    mFooter = std::move(footer);
    mFooterHeight = height;
}

// A linear search by font equality; a new font is appended with metrics from the measuring image
// and an empty width cache. Indices never change, so texts already recorded keep their font.
int TZelReportPrinter::fontIndex(const QFont& font) const {
    for (std::size_t i = 0; i < mFonts.size(); ++i)
        if (mFonts[i]->Font == font) return static_cast<int>(i);
    mFonts.push_back(std::make_unique<TFontEntry>(TFontEntry{font, QFontMetricsF(font, &mMeasureDevice), {}}));
    return static_cast<int>(mFonts.size() - 1);
}

void TZelReportPrinter::selectFont(const QFont& font) {
    mFont = font;
    mFontIndex = fontIndex(font);
}

// Bold and italic come from the current font.
void TZelReportPrinter::SetFont(const QString& name, double pointSize) {
    QFont font = mFont;
    font.setFamily(name);
    font.setPointSizeF(pointSize);
    selectFont(font);
}

// An unchanged flag skips the font lookup.
void TZelReportPrinter::SetBold(bool bold) {
    if (mFont.bold() == bold) return;
    QFont font = mFont;
    font.setBold(bold);
    selectFont(font);
}

void TZelReportPrinter::SetItalic(bool italic) {
    if (mFont.italic() == italic) return;
    QFont font = mFont;
    font.setItalic(italic);
    selectFont(font);
}

// Slot 0 and slots past the table are ignored.
void TZelReportPrinter::SaveFont(int slot) {
    if (slot >= 1 && slot < int(mSlots.size())) mSlots[std::size_t(slot)] = mFont;
}

bool TZelReportPrinter::RestoreFont(int slot) {
    // False for a slot outside the table or one never saved; the current font then stays.
    if (slot < 1 || slot >= int(mSlots.size()) || !mSlots[std::size_t(slot)]) return false;
    selectFont(*mSlots[std::size_t(slot)]);
    return true;
}

// Line spacing in measuring pixels divided by 1200: 240 pixels give 0.2 inch.
double TZelReportPrinter::LineHeight() const { return current().Metrics.lineSpacing() / kMeasureDpi; }

// Widths are cached per font entry and text, so repeated measures of the same text in the same
// font are looked up.
double TZelReportPrinter::TextWidth(const QString& text) const {
    const TFontEntry& entry = current();
    auto it = entry.Widths.constFind(text);
    if (it != entry.Widths.constEnd()) return *it;
    const double width = entry.Metrics.horizontalAdvance(text) / kMeasureDpi;
    entry.Widths.insert(text, width);
    return width;
}

void TZelReportPrinter::Start() {
    // Clears pages left from a previous layout in the same document.
    mDocument->Pages.clear();
    beginPage();
}

std::unique_ptr<TZelReportDocument> TZelReportPrinter::Finish() {
    endPage();
    // Fonts are copied in index order, so each text's Font indexes the document's font list.
    for (const auto& entry : mFonts) mDocument->Fonts.push_back(entry->Font);
    auto document = std::move(mDocument);
    mDocument = std::make_unique<TZelReportDocument>();
    return document;
}

// The page is added before progress is asked, and a false answer throws EZelReportAbort. The first
// line's y is one line height below the top margin. The header runs with page breaks held off.
void TZelReportPrinter::beginPage() {
    mDocument->Pages.emplace_back();
    if (mProgress && !mProgress(CurrentPage())) throw EZelReportAbort();
    mXPos = LineStart();
    mYPos = TopMargin() + LineHeight();
    if (!mHeader) return;
    mInPageEvent = true;
    mHeader(*this);
    mInPageEvent = false;
}

// The footer runs at the bottom margin; font and position are saved and restored around it so the
// body carries on as before.
void TZelReportPrinter::endPage() {
    if (mFooter) {
        const QFont font = mFont;
        const double x = mXPos, y = mYPos;
        mInPageEvent = true;
        mXPos = LineStart();
        mYPos = mPageHeight - BottomMargin();
        mFooter(*this);
        mInPageEvent = false;
        selectFont(font);
        mXPos = x;
        mYPos = y;
    }
    // Lines are merged only once the page, footer included, is complete.
    page().MergeLines();
}

void TZelReportPrinter::NewLine() {
    mYPos += LineHeight();
    mXPos = LineStart();
}

void TZelReportPrinter::NewPage() {
    endPage();
    beginPage();
}

// The body ends above the reserved footer height; the count is the lines that fit from the current
// line's top. Example: bottom 10.5, line top 10.3, line height 0.2 gives 1; the 1e-9 keeps a
// rounded 0.99999 from dropping to 0.
int TZelReportPrinter::LinesLeft() const {
    const double bodyBottom = mPageHeight - BottomMargin() - mFooterHeight;
    const double lineTop = mYPos - LineHeight();
    return static_cast<int>(std::floor((bodyBottom - lineTop) / LineHeight() + 1e-9));
}

void TZelReportPrinter::printAt(const QString& text, double x, TZelAlignment anchor, bool appendTotalPages) {
    // Every page has the same geometry: the text keeps its x on the next page.
    if (!mInPageEvent && LinesLeft() < 1) NewPage();
    // After a break mYPos is that of the new page, so the text lands on its first line.
    page().Texts.push_back({QPointF(x, mYPos), text, mFontIndex, anchor, appendTotalPages});
}

void TZelReportPrinter::Print(const QString& text) {
    printAt(text, mXPos, TZelAlignment::Left, false);
    mXPos += TextWidth(text);
}

void TZelReportPrinter::PrintLeft(const QString& text, double x) { printAt(text, x, TZelAlignment::Left, false); }

// Centre and right are worked out now with the current font's width and stored as left-anchored
// positions.
void TZelReportPrinter::PrintCenter(const QString& text, double x) {
    printAt(text, x - TextWidth(text) / 2, TZelAlignment::Left, false);
}

void TZelReportPrinter::PrintRight(const QString& text, double x) {
    printAt(text, x - TextWidth(text), TZelAlignment::Left, false);
}

void TZelReportPrinter::PrintCenterWithTotalPages(const QString& text, double x) {
    // The total's width is unknown until painting, so the centre anchor is stored instead.
    printAt(text, x, TZelAlignment::Center, true);
}

// Fills, lines and frames never break the page; they go on the current one.
void TZelReportPrinter::FillRect(const QRectF& rect, const QColor& color) { page().Fills.push_back({rect, color}); }

void TZelReportPrinter::DrawLine(const QPointF& from, const QPointF& to) { page().Lines.emplace_back(from, to); }

void TZelReportPrinter::DrawFrame(const QRectF& rect, double radiusX, double radiusY) {
    page().Frames.push_back({rect, radiusX, radiusY});
}
