#pragma once
// The element-document device: collects what it is given into a document of
// report elements (texts, headers, page breaks and tables) and prints the
// whole document in one go. Tables reach paper only this way.
#include "Zel/Report/ZelReportElementTable.h"

class TZelReportDeviceGeneric : public TZelReportDevice {
public:
    TZelReportDeviceGeneric();
    ~TZelReportDeviceGeneric() override;

    const TZelReportElementListVertical& Document() const { return mDocument; }

    // Becomes the document's header (replacing an earlier one): level's
    // font, with the font name when given, and size, italic and bold when the
    // size is neither -1 nor 0.
    void AddHeader(const QString& header, const QString& fontName, int size, bool italic, bool bold,
                   int level) override;
    // A table already open is the internal error "StartTable: tabell pågår redan".
    void StartTable(const QString& tableName, bool forceLeftAlignment) override;
    void SetTableDefaultMinWidthFirstColumn(double width) override;
    void SetTableDefaultMinWidthAllButFirstColumn(double width) override;
    void SetTableAllButFirstColumnSameWidth(bool sameWidth) override;
    void SetTableFont(const QString& fontName, int fontSize) override;
    void SetTableFitInPageWidth(bool fit) override;
    void SetTableRowLines(int lines) override;
    void AddTableColumn(const QString& value) override;
    void AddTableRow() override;
    void AddTablePrintNewPageHeader(TPrintNewPageHeader callback) override;
    // Appends the open table to the document.
    void EndTable() override;

    void NewLine() override;  // an empty text
    void NewPage() override;
    void AddText(const QString& text) override;  // collected until FlushStringBuffer
    // A text element of the collected text; an empty font name is the internal
    // error "FlushStringBuffer: no fontName", a size of 0 or less "FlushStringBuffer: size<=0".
    void FlushStringBuffer(const QString& fontName, int size, bool italic, bool bold) override;
    int PointsLeftOnPage() override { return 1000; }

private:
    TZelReportElementTable& openTable();

    TZelReportElementListVertical mDocument;
    std::unique_ptr<TZelReportElementTable> mTable;
    QString mTextBuffer;
};

class TZelReportDeviceRave : public TZelReportDeviceGeneric {
public:
    // Prints the document onto the report, normally the direct-print
    // device's report during the same run.
    void RavePrint(TZelReportPrinter& report) const { Document().RavePrint(report); }
};
