#pragma once
// Binary values (journal bodies, documents). The table has no Fetch
// procedure: the bytes are read with the blob query.
#include "Zel/Records/ZelItem.h"

class TZelBlob : public TZelItem {
    ZEL_ITEM_CLASS(TZelBlob, KeyCounter)
public:
    std::int32_t BlobCode = noValue;
    QByteArray BlobValue;
    std::int32_t OldBlobCode = noValue;

    // Draws a blob code, inserts the blob and returns the code.
    int InsertNewBlob();
    // Reads BlobValue of BlobCode (empty without a row).
    void LoadBlobValue();

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    bool HasFetchProcedure() const override { return false; }
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextBlobCode"); }
};
