#pragma once
// Access control: nodes of read (AccessCode 1) and write (AccessCode 0)
// entries for users (positive ids) and groups (negative ids), inheritance
// between nodes, singleton nodes, the evaluation of rights for the current
// user and the rights filter of record lists.
#include "Zel/Records/ZelItem.h"
#include "Zel/Records/ZelRecordProcedure.h"

#include <vector>

constexpr int ZelAccessWrite = 0;
constexpr int ZelAccessRead = 1;

// One entry of a node. Every column is key: no Update and no Fetch.
class TZelACL : public TZelItem {
    ZEL_ITEM_CLASS(TZelACL, KeyCounter)
public:
    std::int32_t ACLNodeCode = noValue;
    std::int32_t AccessCode = noValue;
    std::int32_t AUserID = noValue;
    std::int32_t OldACLNodeCode = noValue;
    std::int32_t OldAccessCode = noValue;
    std::int32_t OldAUserID = noValue;

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextACLNodeCode"); }
};

// Which node a node inherits from, and whether it does.
class TZelACLInherit : public TZelItem {
    ZEL_ITEM_CLASS(TZelACLInherit, Own)
public:
    std::int32_t ACLNodeCode = noValue;
    bool Inherit = false;
    std::int32_t InheritFromACLNodeCode = noValue;
    std::int32_t OldACLNodeCode = noValue;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// The node of a fixed part of the application.
class TZelACLSingleton : public TZelItem {
    ZEL_ITEM_CLASS(TZelACLSingleton, Own)
public:
    std::int32_t ACLSingletonCode = noValue;
    std::int32_t OwnerUserID = noValue;
    std::int32_t ACLNodeCode = noValue;
    std::int32_t OldACLSingletonCode = noValue;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// A protected piece of the user interface, named after its component.
class TZelACLAction : public TZelItem {
    ZEL_ITEM_CLASS(TZelACLAction, Own)
public:
    QString ACLActionName;
    std::int32_t OwnerUserID = noValue;
    std::int32_t ACLNodeCode = noValue;
    QString OldACLActionName;

protected:
    void DescribeColumns(TZelColumns& c) override;
};

// --- Server procedures; each throws "<procedure> misslyckades" when the call fails.
void DeleteZelACLNodes(int aclNodeCode);
// Whether the node has a write entry for the user or one of the user's groups.
bool GetHasUserWriteRights(int aclNodeCode, int userID);
// The same with a read or write entry.
bool GetHasUserReadOrWriteRights(int aclNodeCode, int userID);
// A new node with copies of the parent's entries and an inheritance row; returns its code.
int InsertNewACLNode(int inheritFromACLNodeCode, int defaultInherit);
// Replaces the node's entries by copies of the parent's.
void InheritFromACLNode(int inheritFromACLNodeCode, int aclNodeCode);

// Rows ACLActionName, OwnerUserID, ACLNodeCode of every action.
class TGetZelACLActions : public TZelRowProcedure {
public:
    void Execute() override { Open(QStringLiteral("GetZelACLActions")); }
};

// Rows ACLNodeCode, AccessCode, AUserID of one node's entries.
class TGetZelACLNodes : public TZelRowProcedure {
public:
    using TZelRowProcedure::Execute;
    void Execute(int aclNodeCode);
};

// Rows ACLNodeCode of the nodes that inherit from a node (Inherit true).
class TGetInheritedACLNodes : public TZelRowProcedure {
public:
    using TZelRowProcedure::Execute;
    void Execute(int aclNodeCode);
};

// --- Rights of the current user. The owner of an object always has read
// and write rights on it, whatever its node says.
bool HasUserWriteRights(int aclNodeCode, int ownerUserID);
bool HasUserReadOrWriteRights(int aclNodeCode, int ownerUserID);

// Renews the copies in every node that inherits from the node, directly or
// through inheriting nodes, all or nothing. A node is visited once, so a
// cycle of inheritance rows ends the walk instead of looping.
void PropagateACLNode(int aclNodeCode);

// The rights chosen for a node: inherited from its parent node, or the
// explicit lists of readers and writers (user and group ids, in list order).
struct TZelACLNodeRights {
    bool Inherit = false;
    std::vector<int> Readers;
    std::vector<int> Writers;
};
// Saves a node's rights and propagates them, all or nothing.
void SaveACLNodeRights(int aclNodeCode, const TZelACLNodeRights& rights);

// Owner and node of a singleton; -1 and -1 without a row.
void GetACLSingleton(int aclSingletonCode, int& ownerUserID, int& aclNodeCode);

// --- The rights filter of record lists.
// The session's (ZelSession.h): false until the start-up opens the lists,
// and again after the logout.
bool AllObjectsVisible();
void SetAllObjectsVisible(bool visible);
// The condition a secured class's list statements put in place of "1=1":
// "1=1" while AllObjectsVisible, otherwise the rows whose companion row the
// current user owns or whose node gives the user (or a group of the user)
// read or write access. keyColumn is the key column of the table under alias k.
QString ZelRightsListCondition(int tableTypeCode, const QString& keyColumn);
