// The record's companion row in ZelObject (owner, access-control node and
// account-type group), and the insert and delete protocols that keep the
// record and its companion row together.
#include "Zel/Records/ZelItem.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelAccount.h"
#include "Zel/Records/DatabaseZelCommon.h"

// In one transaction, creates an ACL node inheriting from inheritFromACLNodeCode, then the
// ZelObject row keyed by table type and the record's first key part. A class without a companion
// row does nothing. The record's key must already be set, since it becomes TableCode.
void TZelItem::InsertNewZelObject(int inheritFromACLNodeCode, int zelAccountTypeGroupCode) {
    if (!mHasZelObject) return;
    if (inheritFromACLNodeCode == noValue)
        throw EZelInternalError(
            QStringLiteral("Internt fel: inheritFromACLNodeCode är noValue i ZelItem.InsertNewZelObject"));
    TZelTransaction transaction;
    // The node is created first because the object row stores its code.
    const int aclNodeCode = InsertNewACLNode(inheritFromACLNodeCode, 1);

    auto object = TZelObject::New();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    object->TableSubCode = mZelObjectTableSubCode;
    object->OwnerUserID = CurrentUserID();
    object->ACLNodeCode = aclNodeCode;
    object->Description = GetDisplayName();
    object->CreateDate = ZelNow();
    object->CreateUserID = CurrentUserID();
    object->AccountTypeGroupCode = zelAccountTypeGroupCode;
    object->Insert();
    transaction.CommitOrThrow(QStringLiteral("InsertZelObject"));
}

void TZelItem::UpdateCurrentZelObject() {
    if (!mHasZelObject) return;
    auto object = TZelObject::New();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    // The key fields are set again after Fetch, so Update targets this record's row whatever Fetch
    // left in them. Only Description and the modify stamp change.
    object->Fetch();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    object->Description = GetDisplayName();
    object->ModifyDate = ZelNow();
    object->ModifyUserID = CurrentUserID();
    object->Update();
}

// With security on, the row is read first to find its ACL node. Those nodes and their
// ZelACLInherit rows are deleted before the object row. Without security the row is deleted by key
// alone. A failed ZelACLInherit delete throws before the commit.
void TZelItem::DeleteCurrentZelObject() {
    if (!mHasZelObject) return;
    TZelTransaction transaction;
    auto object = TZelObject::New();
    object->TableTypeCode = mTableTypeCode;
    object->TableCode = GetPrimaryKeyPartAsInteger(0);
    if (mHasSecurity) {
        object->Fetch();
        std::int32_t node = object->ACLNodeCode;
        if (node != noValue) {
            DeleteZelACLNodes(node);
            if (!ExecuteSQLFormat(QStringLiteral("delete from ZelACLInherit where ACLNodeCode=%d"), node))
                throw EZelError::Failed(QStringLiteral("DeleteZelACLNodes"));
        }
        object->TableTypeCode = mTableTypeCode;
        object->TableCode = GetPrimaryKeyPartAsInteger(0);
    }
    object->Delete();
    transaction.CommitOrThrow(QStringLiteral("DeleteZelObject"));
}

// The account-type group is inserted first because its code goes into the ZelObject row, and the
// companion row goes in before the record. An empty group name leaves the group code noValue.
// Everything is committed together.
void TZelItem::InsertComplete(int inheritFromACLNodeCode, const QString& accountTypeGroupName) {
    TZelTransaction transaction;
    int groupCode = noValue;
    if (!accountTypeGroupName.isEmpty()) {
        auto group = TZelAccountTypeGroup::New();
        group->RequireNextPrimaryKey();
        group->IsStringObject = false;
        group->Name = accountTypeGroupName;
        group->Insert();
        groupCode = group->AccountTypeGroupCode;
    }
    InsertNewZelObject(inheritFromACLNodeCode, groupCode);
    Insert();
    transaction.CommitOrThrow(QStringLiteral("Insert") + GetTableName());
}

// The group code is read before DeleteCurrentZelObject removes the row that holds it. Attribute
// values and the record are deleted next, all under one commit.
void TZelItem::DeleteComplete() {
    TZelTransaction transaction;
    if (mHasZelObject) {
        int owner = noValue, node = noValue, groupCode = noValue;
        GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, groupCode);
        if (groupCode != noValue) {
            auto group = TZelAccountTypeGroup::New();
            group->AccountTypeGroupCode = groupCode;
            group->Delete();
        }
    }
    DeleteCurrentZelObject();
    DeleteAttributeValues();
    Delete();
    transaction.CommitOrThrow(QStringLiteral("Delete") + GetTableName());
}

// All three outputs are reset to noValue before the query, so with no ZelObject row they stay
// noValue rather than keeping the caller's values.
void TZelItem::GetOwnerAndACLNodeAndAccountTypeGroup(int& ownerUserID, int& aclNodeCode,
                                                     int& accountTypeGroupCode) {
    if (!mHasZelObject)
        throw EZelInternalError(QStringLiteral("Internt fel: GetOwnerAndACLNode för ZelItem som inte har ZelObject"));
    ownerUserID = aclNodeCode = accountTypeGroupCode = noValue;
    auto query = OpenQueryFormat(QStringLiteral("select OwnerUserID,ACLNodeCode,AccountTypeGroupCode from ZelObject "
                                                "where TableTypeCode=%d and TableCode=%d "),
                                 mTableTypeCode, GetPrimaryKeyPartAsInteger(0));
    if (query->EoF()) return;
    ownerUserID = query->DatabaseField(1)->AsInteger();
    aclNodeCode = query->DatabaseField(2)->AsInteger();
    accountTypeGroupCode = query->DatabaseField(3)->AsInteger();
}

int TZelItem::GetACLNodeCode() {
    if (!mHasZelObject) throw EZelInternalError(QStringLiteral("GetACLNodeCode without HasZelObject"));
    // These are left uninitialized because GetOwnerAndACLNodeAndAccountTypeGroup assigns all three
    // before it can return.
    int owner, node, group;
    GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, group);
    return node;
}

int TZelItem::GetZelAccountTypeGroupCode() {
    if (!mHasZelObject) throw EZelInternalError(QStringLiteral("GetZelAccountTypeGroupCode without HasZelObject"));
    int owner, node, group;
    GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, group);
    return group;
}

int TZelItem::GetOwnerUserID() {
    if (!mHasZelObject) throw EZelInternalError(QStringLiteral("GetOwnerUserID without HasZelObject"));
    int owner, node, group;
    GetOwnerAndACLNodeAndAccountTypeGroup(owner, node, group);
    return owner;
}

// Reads the sub code kept in ZelObject into mZelObjectTableSubCode, which InsertNewZelObject
// writes back as TableSubCode.
void TZelItem::FetchTableSubCode() {
    if (!mHasZelObject) return;
    mZelObjectTableSubCode = GetSQLIntegerFormat(
        QStringLiteral("select TableSubCode from ZelObject where TableTypeCode=%d and TableCode=%d "), mTableTypeCode,
        GetPrimaryKeyPartAsInteger(0));
}
