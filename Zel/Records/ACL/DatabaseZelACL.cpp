/*
 * Describes the access-control record types and wraps the server's rights procedures: counting
 * checks, node creation, inheritance and node listings. On top of these it answers the current
 * user's rights, where the object's owner always passes. Saving a node's rights pushes them to the
 * nodes that inherit from it, inside a transaction. It also builds the SQL condition that limits
 * lists to what the current user may see, unless the session makes all objects visible.
 */
#include "Zel/Records/ACL/DatabaseZelACL.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelErrors.h"

#include <set>

namespace {
// The rights procedures return a count of matching entries.
bool countsEntries(const QString& name, int aclNodeCode, int userID) {
    // Any nonzero count means the right is held; a failing call throws rather than answering
    // false.
    std::int32_t node = aclNodeCode;
    std::int32_t user = userID;
    std::int32_t count = 0;
    TZelDatabaseParamArray params;
    params.In(node).In(user).Out(count);
    CallStoredProcedureOrThrow(name, params);
    return count > 0;
}

// One row per member with the given access code; an empty list writes nothing.
void insertEntries(int aclNodeCode, int accessCode, const std::vector<int>& members) {
    for (int member : members) {
        auto entry = TZelACL::New();
        entry->ACLNodeCode = aclNodeCode;
        entry->AccessCode = accessCode;
        entry->AUserID = member;
        entry->Insert();
    }
}
}  // namespace

// --- Records ----------------------------------------------------------------------------

void TZelACL::DescribeColumns(TZelColumns& c) {
    // All three columns form the key, so a row is one right of one user or group on one node.
    c.Key("ACLNodeCode", ACLNodeCode, &OldACLNodeCode)
        .Key("AccessCode", AccessCode, &OldAccessCode)
        .Key("AUserID", AUserID, &OldAUserID);
}

TZelItemCaptions TZelACL::Captions() const {
    return {QStringLiteral("Rättighetsinfo"), QStringLiteral("Rättighetsinfo"), QStringLiteral("Ny rättighetsinfo"),
            QStringLiteral("Ändra rättighetsinfo"), QStringLiteral("Ta bort rättighetsinfo")};
}

void TZelACLInherit::DescribeColumns(TZelColumns& c) {
    c.Key("ACLNodeCode", ACLNodeCode, &OldACLNodeCode)
        .Add("Inherit", Inherit)
        .Add("InheritFromACLNodeCode", InheritFromACLNodeCode);
}

void TZelACLInherit::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

void TZelACLSingleton::DescribeColumns(TZelColumns& c) {
    c.Key("ACLSingletonCode", ACLSingletonCode, &OldACLSingletonCode)
        .Add("OwnerUserID", OwnerUserID)
        .Add("ACLNodeCode", ACLNodeCode);
}

void TZelACLSingleton::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

void TZelACLAction::DescribeColumns(TZelColumns& c) {
    c.Key("ACLActionName", ACLActionName, &OldACLActionName).Add("OwnerUserID", OwnerUserID).Add("ACLNodeCode", ACLNodeCode);
}

// --- Server procedures ---------------------------------------------------------------

void DeleteZelACLNodes(int aclNodeCode) {
    std::int32_t node = aclNodeCode;
    TZelDatabaseParamArray params;
    params.In(node);
    CallStoredProcedureOrThrow(QStringLiteral("DeleteZelACLNodes"), params);
}

bool GetHasUserWriteRights(int aclNodeCode, int userID) {
    return countsEntries(QStringLiteral("GetHasUserWriteRights"), aclNodeCode, userID);
}

bool GetHasUserReadOrWriteRights(int aclNodeCode, int userID) {
    return countsEntries(QStringLiteral("GetHasUserReadOrWriteRights"), aclNodeCode, userID);
}

int InsertNewACLNode(int inheritFromACLNodeCode, int defaultInherit) {
    std::int32_t inheritFrom = inheritFromACLNodeCode;
    std::int32_t inherit = defaultInherit;
    std::int32_t node = noValue;
    TZelDatabaseParamArray params;
    params.In(inheritFrom).In(inherit).Out(node);
    CallStoredProcedureOrThrow(QStringLiteral("InsertNewACLNode"), params);
    // A node code the server could not draw must not be taken for a node.
    if (node == noValue) throw EZelError(QStringLiteral("InsertNewACLNode misslyckades"));
    return node;
}

void InheritFromACLNode(int inheritFromACLNodeCode, int aclNodeCode) {
    std::int32_t inheritFrom = inheritFromACLNodeCode;
    std::int32_t node = aclNodeCode;
    TZelDatabaseParamArray params;
    params.In(inheritFrom).In(node);
    CallStoredProcedureOrThrow(QStringLiteral("InheritFromACLNode"), params);
}

void TGetZelACLNodes::Execute(int aclNodeCode) {
    std::int32_t node = aclNodeCode;
    TZelDatabaseParamArray params;
    params.In(node);
    Open(QStringLiteral("GetZelACLNodes"), params);
}

void TGetInheritedACLNodes::Execute(int aclNodeCode) {
    std::int32_t node = aclNodeCode;
    TZelDatabaseParamArray params;
    params.In(node);
    Open(QStringLiteral("GetInheritedACLNodes"), params);
}

// --- Rights of the current user ---------------------------------------------------------

bool HasUserWriteRights(int aclNodeCode, int ownerUserID) {
    // The owner passes whatever the entries say, but the server call is still made first on every
    // check.
    return GetHasUserWriteRights(aclNodeCode, CurrentUserID()) || ownerUserID == CurrentUserID();
}

bool HasUserReadOrWriteRights(int aclNodeCode, int ownerUserID) {
    return GetHasUserReadOrWriteRights(aclNodeCode, CurrentUserID()) || ownerUserID == CurrentUserID();
}

// --- Propagation and saving ----------------------------------------------------------------

void PropagateACLNode(int aclNodeCode) {
    // Every node reached through inheritance, however deep, copies its entries from aclNodeCode
    // itself, not from its direct parent, and the root is not copied onto itself. The reached set
    // keeps each node once, so a cycle ends the walk. Example: 10 with children 11 and 12, and 13
    // under 11, walks 10, 11, 12, 13 and copies 10 onto 11, 12 and 13.
    TZelTransaction transaction;
    std::vector<int> work{aclNodeCode};
    std::set<int> reached{aclNodeCode};
    // Breadth-first; the list grows while it is walked.
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (i > 0) InheritFromACLNode(aclNodeCode, work[i]);
        TGetInheritedACLNodes children;
        children.Execute(work[i]);
        for (; !children.EoF(); children.Next()) {
            const int child = children.DatabaseField(1)->AsInteger();
            if (reached.insert(child).second) work.push_back(child);
        }
    }
    transaction.CommitOrThrow(QStringLiteral("InheritFromACLNode"));
}

// The inherit row is fetched first for the node's current setting and its source. With inheritance
// on, the source's entries are copied and the flag set. With it off, the node's entries are
// replaced by Readers and Writers, and the row is updated only if the flag was set. Either way the
// result then spreads to the inheriting nodes before the commit.
void SaveACLNodeRights(int aclNodeCode, const TZelACLNodeRights& rights) {
    TZelTransaction transaction;
    auto inherit = TZelACLInherit::New();
    inherit->ACLNodeCode = aclNodeCode;
    inherit->Fetch();
    if (rights.Inherit) {
        InheritFromACLNode(inherit->InheritFromACLNodeCode, aclNodeCode);
        inherit->Inherit = true;
        inherit->Update();
    } else {
        DeleteZelACLNodes(aclNodeCode);
        insertEntries(aclNodeCode, ZelAccessRead, rights.Readers);
        insertEntries(aclNodeCode, ZelAccessWrite, rights.Writers);
        if (inherit->Inherit) {
            inherit->Inherit = false;
            inherit->Update();
        }
    }
    PropagateACLNode(aclNodeCode);
    transaction.CommitOrThrow(QStringLiteral("UpdateZelACLInherit"));
}

// Both outputs come from the fetched row.
void GetACLSingleton(int aclSingletonCode, int& ownerUserID, int& aclNodeCode) {
    auto singleton = TZelACLSingleton::New();
    singleton->ACLSingletonCode = aclSingletonCode;
    singleton->Fetch();
    ownerUserID = singleton->OwnerUserID;
    aclNodeCode = singleton->ACLNodeCode;
}

// --- Rights filter ------------------------------------------------------------------------

bool AllObjectsVisible() { return ZelSession().AllObjectsVisible(); }
void SetAllObjectsVisible(bool visible) { ZelSession().SetAllObjectsVisible(visible); }

QString ZelRightsListCondition(int tableTypeCode, const QString& keyColumn) {
    // The always-true condition keeps the text usable inside a where clause when nothing is
    // filtered.
    if (AllObjectsVisible()) return QStringLiteral("1=1");
    // The condition refers to the listed table as k, so callers must alias it that way, and
    // keyColumn goes into the SQL as it is. A row passes when the current user owns its object, or
    // when an entry on the object's node with access code 0 or 1 names the user or a group the
    // user belongs to.
    return Format(QStringLiteral("((select o.OwnerUserID from ZelObject o where o.TableTypeCode=%0:d and "
                                 "o.TableCode=k.%1:s)=%2:d or exists (select * from ZelACL a where "
                                 "a.ACLNodeCode=(select o.ACLNodeCode from ZelObject o where o.TableTypeCode=%0:d and "
                                 "o.TableCode=k.%1:s) and a.AccessCode in (0,1) and (a.AUserID=%2:d or a.AUserID in "
                                 "(select AGroupID from ZelGroupUser where AUserID=%2:d))))"),
                  tableTypeCode, keyColumn, CurrentUserID());
}
