/*
 * Declares the record classes of account-type groups, account types and accounts, each keyed by a
 * counter-drawn code with an Old copy of that code. Only account types and accounts override
 * ListCondition, so only their lists are filtered by the current user's rights; groups are always
 * listed whole.
 */
#pragma once
// Account-type groups, account types and accounts: groupings that records
// of other tables can be filed under.
#include "Zel/Records/ZelItem.h"

class TZelAccountTypeGroup : public TZelItem {
    ZEL_ITEM_CLASS(TZelAccountTypeGroup, KeyCounter)
public:
    std::int32_t AccountTypeGroupCode = noValue;
    bool IsStringObject = false;
    QString Name;
    // The Old field is paired with the key in DescribeColumns.
    std::int32_t OldAccountTypeGroupCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// Secured: companion row with access-control node; lists follow the rights filter.
class TZelAccountType : public TZelItem {
    ZEL_ITEM_CLASS(TZelAccountType, KeyCounter)
public:
    std::int32_t AccountTypeCode = noValue;
    QString Name;
    std::int32_t OldAccountTypeCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    QString ListCondition() const override;
};

class TZelAccount : public TZelItem {
    ZEL_ITEM_CLASS(TZelAccount, KeyCounter)
public:
    std::int32_t AccountCode = noValue;
    QString AccountNumber;
    QString Name;
    QString Comment;
    QDateTime CreateDate;
    std::int32_t CreateUserID = noValue;
    QDateTime ModifyDate;
    std::int32_t ModifyUserID = noValue;
    std::int32_t OldAccountCode = noValue;

    // Number, one space, then name; for AccountNumber "1910" and Name "Cash" the result is "1910
    // Cash".
    QString GetDisplayName() const override { return AccountNumber + u' ' + Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    // Returns the rights filter matched on AccountCode.
    QString ListCondition() const override;
};
