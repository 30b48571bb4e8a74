/*
 * Describes the columns, captions and flags of account-type groups, account types and accounts.
 * All three keep a journal. Account types and accounts also set the object and security flags, and
 * their list statements use the rights filter, keyed on their own code column under alias k. Each
 * class names its key with an Old copy beside it, and the remaining columns follow in the order
 * given.
 */
#include "Zel/Records/DatabaseZelAccount.h"

#include "Zel/Records/ACL/DatabaseZelACL.h"

void TZelAccountTypeGroup::DescribeColumns(TZelColumns& c) {
    c.Key("AccountTypeGroupCode", AccountTypeGroupCode, &OldAccountTypeGroupCode)
        .Add("IsStringObject", IsStringObject)
        .Add("Name", Name);
}

void TZelAccountTypeGroup::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelAccountTypeGroup::Captions() const {
    return {QStringLiteral("Huvudgruppering"), QStringLiteral("Huvudgrupperingar"), QStringLiteral("Ny huvudgruppering"),
            QStringLiteral("Ändra huvudgruppering"), QStringLiteral("Ta bort huvudgruppering")};
}

void TZelAccountType::DescribeColumns(TZelColumns& c) {
    c.Key("AccountTypeCode", AccountTypeCode, &OldAccountTypeCode).Add("Name", Name);
}

void TZelAccountType::ConfigureItem() {
    TZelItem::ConfigureItem();
    // The chained assignment sets all three flags to true in one statement.
    mHasZelObject = mHasSecurity = mHasZelJournal = true;
}

// While AllObjectsVisible this is "1=1". Otherwise only rows the current user owns or may read or
// write through their node pass, matched on AccountTypeCode.
QString TZelAccountType::ListCondition() const { return ZelRightsListCondition(mTableTypeCode, QStringLiteral("AccountTypeCode")); }

TZelItemCaptions TZelAccountType::Captions() const {
    return {QStringLiteral("Gruppering"), QStringLiteral("Grupperingar"), QStringLiteral("Ny gruppering"),
            QStringLiteral("Ändra gruppering"), QStringLiteral("Ta bort gruppering")};
}

void TZelAccount::DescribeColumns(TZelColumns& c) {
    c.Key("AccountCode", AccountCode, &OldAccountCode)
        .Add("AccountNumber", AccountNumber)
        .Add("Name", Name)
        .Add("Comment", Comment)
        .Add("CreateDate", CreateDate)
        .Add("CreateUserID", CreateUserID)
        .Add("ModifyDate", ModifyDate)
        .Add("ModifyUserID", ModifyUserID);
}

void TZelAccount::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelObject = mHasSecurity = mHasZelJournal = true;
}

// The same rights filter as account types, matched on AccountCode instead.
QString TZelAccount::ListCondition() const { return ZelRightsListCondition(mTableTypeCode, QStringLiteral("AccountCode")); }

TZelItemCaptions TZelAccount::Captions() const {
    return {QStringLiteral("Grupp"), QStringLiteral("Grupper"), QStringLiteral("Ny grupp"), QStringLiteral("Ändra grupp"),
            QStringLiteral("Ta bort grupp")};
}
