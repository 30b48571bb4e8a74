/*
 * Maps blobs to the ZelBlob table. InsertNewBlob draws a key before inserting it. LoadBlobValue
 * reads the bytes with a query, since the table has no Fetch.
 */
#include "Zel/Records/DatabaseZelBlob.h"

#include "Zel/Database/ZelDatabaseModule.h"

void TZelBlob::DescribeColumns(TZelColumns& c) {
    c.Key("BlobCode", BlobCode, &OldBlobCode).AddBlob("BlobValue", BlobValue);
}

void TZelBlob::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelBlob::Captions() const {
    return {QStringLiteral("Blob"), QStringLiteral("Blob"), QStringLiteral("Ny blob"), QStringLiteral("Ändra blob"),
            QStringLiteral("Ta bort blob")};
}

int TZelBlob::InsertNewBlob() {
    // The key is drawn before Insert, because the row is written with BlobCode, and that same code
    // is returned afterwards.
    RequireNextPrimaryKey();
    Insert();
    return BlobCode;
}

void TZelBlob::LoadBlobValue() {
    BlobValue = GetSQLBlobFormat(QStringLiteral("select BlobValue from ZelBlob where BlobCode=%d"), BlobCode);
}
