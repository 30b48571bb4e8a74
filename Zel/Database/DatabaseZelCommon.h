#pragma once
// The common records of the product database: companion rows, users and
// groups, login rows, recalculation flags, journal notes, registry keys and
// values, blobs, account-type groups, account types and accounts.
#include "Zel/ZelItem.h"

// The companion row of a secured record.
class TZelObject : public TZelItem {
    ZEL_ITEM_CLASS(TZelObject, -1)
public:
    std::int32_t TableTypeCode = noValue;
    std::int32_t TableCode = noValue;
    std::int32_t TableSubCode = noValue;
    std::int32_t OwnerUserID = noValue;
    std::int32_t ACLNodeCode = noValue;
    std::int32_t ExternalTableCode = noValue;
    std::int32_t ExternalTableSubCode = noValue;
    QString Description;
    QDateTime CreateDate;
    std::int32_t CreateUserID = noValue;
    QDateTime ModifyDate;
    std::int32_t ModifyUserID = noValue;
    QDateTime ReportDate;
    std::int32_t ReportUserID = noValue;
    QString Comment;
    std::int32_t AccountTypeGroupCode = noValue;
    std::int32_t OldTableTypeCode = noValue;
    std::int32_t OldTableCode = noValue;

    QString GetAllKeysSQL() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
};

class TZelAccountTypeGroup : public TZelItem {
    ZEL_ITEM_CLASS(TZelAccountTypeGroup, 62)
public:
    std::int32_t AccountTypeGroupCode = noValue;
    bool IsStringObject = false;
    QString Name;
    std::int32_t OldAccountTypeGroupCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextZelAccountTypeGroupCode"); }
};
