#pragma once
// The elements of a report document: texts, headers, page breaks and tables
// in a vertical list. An element-document device builds them
// (ZelReportDeviceRave.h) and prints them onto the print engine's report
// object in one go.
#include "Zel/Report/ZelFont.h"
#include "Zel/Report/ZelReportDevice.h"

#include <memory>
#include <vector>

class TZelReportElement {
public:
    virtual ~TZelReportElement();
    // Prints the element at the report's current position.
    virtual void RavePrint(TZelReportPrinter& report) const = 0;
};

class TZelReportElementText : public TZelReportElement {
public:
    TZelReportElementText(const QString& text, const TZelFont& font) : mText(text), mFont(font) {}

    const QString& Text() const { return mText; }
    const TZelFont& Font() const { return mFont; }
    // In the element's font name and size (bold and italic stay as they
    // are), at the current position, without its tab characters.
    void RavePrint(TZelReportPrinter& report) const override;

protected:
    QString mText;
    TZelFont mFont;
};

// A header: "Arial", black; 14 points at level 1, 12 at levels 2 to 4, 10
// otherwise; italic at levels 3 and 4; bold at levels 1 to 3.
class TZelReportElementHeader : public TZelReportElementText {
public:
    TZelReportElementHeader(const QString& text, int level);

    int Level() const { return mLevel; }
    void SetLevel(int level);
    void SetFont(const TZelFont& font) { mFont = font; }

private:
    int mLevel = 1;
};

class TZelReportElementNewPage : public TZelReportElement {
public:
    void RavePrint(TZelReportPrinter& report) const override;
};

// The document: elements printed one below the other, with an optional
// header printed first in font slot 1.
class TZelReportElementListVertical : public TZelReportElement {
public:
    void Add(std::unique_ptr<TZelReportElement> element) { mElements.push_back(std::move(element)); }
    void SetHeader(std::unique_ptr<TZelReportElementHeader> header) { mHeader = std::move(header); }
    const TZelReportElementHeader* Header() const { return mHeader.get(); }
    const std::vector<std::unique_ptr<TZelReportElement>>& Elements() const { return mElements; }

    // The header, then each element followed by a new line.
    void RavePrint(TZelReportPrinter& report) const override;

private:
    std::unique_ptr<TZelReportElementHeader> mHeader;
    std::vector<std::unique_ptr<TZelReportElement>> mElements;
};
