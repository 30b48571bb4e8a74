/*
 * Builds the element document from report calls. A table lives in mTable from StartTable to
 * EndTable, and every table call in between reaches it through openTable, which throws an internal
 * error when no table is open. Texts gather in mTextBuffer until FlushStringBuffer adds them as
 * one text element, so a NewLine, NewPage or table added before that flush lands in the document
 * ahead of the buffered text.
 */
#include "Zel/Report/ZelReportDeviceRave.h"

#include "Zel/Core/ZelErrors.h"

TZelReportDeviceGeneric::TZelReportDeviceGeneric() : TZelReportDevice(false) {}

TZelReportDeviceGeneric::~TZelReportDeviceGeneric() = default;

// Starts from the level's font. Example: level 2, font name "Times" and size 0 give Times at 12
// points, bold and not italic, since a size of 0 keeps the level's size and style.
void TZelReportDeviceGeneric::AddHeader(const QString& header, const QString& fontName, int size, bool italic,
                                        bool bold, int level) {
    auto element = std::make_unique<TZelReportElementHeader>(header, level);
    TZelFont font = element->Font();
    if (!fontName.isEmpty()) font.Name = fontName;
    if (size != -1 && size != 0) {
        font.Size = size;
        font.Italic = italic;
        font.Bold = bold;
    }
    element->SetFont(font);
    mDocument.SetHeader(std::move(element));
}

TZelReportElementTable& TZelReportDeviceGeneric::openTable() {
    if (!mTable) throw EZelInternalError(QStringLiteral("Internt fel: ingen tabell pågår"));
    return *mTable;
}

void TZelReportDeviceGeneric::StartTable(const QString&, bool forceLeftAlignment) {
    if (mTable) throw EZelInternalError(QStringLiteral("StartTable: tabell pågår redan"));
    mTable = std::make_unique<TZelReportElementTable>();
    mTable->SetForceLeftAlignment(forceLeftAlignment);
}

void TZelReportDeviceGeneric::SetTableDefaultMinWidthFirstColumn(double width) {
    openTable().SetDefaultMinWidthFirstColumn(width);
}

void TZelReportDeviceGeneric::SetTableDefaultMinWidthAllButFirstColumn(double width) {
    openTable().SetDefaultMinWidthAllButFirstColumn(width);
}

void TZelReportDeviceGeneric::SetTableAllButFirstColumnSameWidth(bool sameWidth) {
    openTable().SetAllButFirstColumnSameWidth(sameWidth);
}

void TZelReportDeviceGeneric::SetTableFont(const QString& fontName, int fontSize) {
    openTable().SetFont(fontName, fontSize);
}

void TZelReportDeviceGeneric::SetTableFitInPageWidth(bool fit) { openTable().SetFitInPageWidth(fit); }
void TZelReportDeviceGeneric::SetTableRowLines(int lines) { openTable().SetRowLines(lines); }

// The table copies these settings into each column it adds, so they apply per column.
// AddTableColumnValue is not overridden here, so the base drops its value and only the text
// arrives.
void TZelReportDeviceGeneric::AddTableColumn(const QString& value) {
    TZelReportElementTable& table = openTable();
    table.SetNextColumnAlignment(mNextTableAlignment);
    table.SetNextColumnIndication(mNextTableColumnIndication);
    table.SetNextColumnBold(mNextTableColumnBold);
    table.SetNextColumnItalic(mNextTableColumnItalic);
    table.AddColumn(value);
}

void TZelReportDeviceGeneric::AddTableRow() { openTable().AddRow(); }

void TZelReportDeviceGeneric::AddTablePrintNewPageHeader(TPrintNewPageHeader callback) {
    openTable().SetPrintNewPageHeader(std::move(callback));
}

// openTable only checks that a table is open. Moving mTable leaves it null, so the next StartTable
// is accepted. The table holds only rows that AddTableRow has closed.
void TZelReportDeviceGeneric::EndTable() {
    openTable();
    mDocument.Add(std::move(mTable));
}

void TZelReportDeviceGeneric::NewLine() {
    mDocument.Add(std::make_unique<TZelReportElementText>(QString(), TZelFont{}));
}

void TZelReportDeviceGeneric::NewPage() { mDocument.Add(std::make_unique<TZelReportElementNewPage>()); }

void TZelReportDeviceGeneric::AddText(const QString& text) { mTextBuffer += text; }

// The checks run before anything is added, so after a throw the buffer keeps its text. An empty
// buffer still adds an empty text element.
void TZelReportDeviceGeneric::FlushStringBuffer(const QString& fontName, int size, bool italic, bool bold) {
    if (fontName.isEmpty()) throw EZelInternalError(QStringLiteral("FlushStringBuffer: no fontName"));
    if (size <= 0) throw EZelInternalError(QStringLiteral("FlushStringBuffer: size<=0"));
    TZelFont font;
    font.Name = fontName;
    font.Size = size;
    font.Italic = italic;
    font.Bold = bold;
    mDocument.Add(std::make_unique<TZelReportElementText>(mTextBuffer, font));
    mTextBuffer.clear();
}
