/*
 * Shows access-control nodes as a tree. The nodes root lists node 0 and the nodes marked with
 * Inherit=0 in ZelACLInherit, and each node lists the nodes that inherit from it. ChildrenSQL
 * wraps any list of node codes in one statement that adds what each node belongs to and its
 * inherit flag. LoadFromDB reads those columns by position to name the node and set its owner.
 * Sorting is off, so children keep the statement's node-code order.
 */
#include "Zel/TreeRecord/ZelTreeRecordSecurityACLNode.h"

#include "Zel/Database/ZelQuery.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/DatabaseZelAccount.h"
#include "Zel/Records/DatabaseZelConsumption.h"
#include "Zel/Records/DatabaseZelEstate.h"
#include "Zel/Records/DatabaseZelOrganization.h"

namespace {
// The names of the installed singletons, by code.
QString singletonName(int code) {
    static const QStringList names = {
        "Graddagar",       "Skatter",         "Moms",     "Energyskatter", "Avläsare",
        "Leverantörer",    "Mediatypgrupper", "Säkerhet", "Användare",     "Inloggade användare",
        "Användargrupper", "Funktioner",      "Kunder",   "Personal",      "Kostnadskonto",
        "Mängder",         "Dokumentmallar",  "Priser",   "Banker",        "Bankkonton",
        "Valutor",         "Kontakter",       "Prospekt", "Schemamallar"};
    // Code n maps to the (n-1)th of the 24 names; any code outside 1 to 24 is shown as its number.
    return code >= 1 && code <= names.size() ? names.at(code - 1) : QString::number(code);
}

// The caption of the kinds of record whose nodes the browser names.
QString captionOfTableType(int tableTypeCode) {
    // Only these seven item classes are recognised. On a match, a temporary item is created just
    // to read its caption; any other code gets the fixed unknown-type text.
    for (const TZelItemClass* itemClass :
         {&TEstate::Class(), &TEstateAddress::Class(), &TBuilding::Class(), &TConsumptionPoint::Class(),
          &TZelAccount::Class(), &TZelAccountType::Class(), &TOrganization::Class()})
        if (itemClass->TableTypeCode() == tableTypeCode) return itemClass->Create()->GetCaption();
    return QStringLiteral("Okänd typ");
}

QString ownerName(int ownerUserID) { return UserInfo().GetUserWithID(ownerUserID); }
}  // namespace

// nodesSQL must yield ACLNodeCode, Inherit and AUserID. The object, singleton and action lookups
// group by node and take the minimum of each column, giving one row per node from each. LoadFromDB
// relies on the field positions: 4 to 7 object, 8 to 9 singleton, 10 to 11 action, 12 the inherit
// flag.
QString TZelTreeRecordSecurityACLNode::ChildrenSQL(const QString& nodesSQL) {
    // One statement for every node listed: what it belongs to and whether it inherits.
    return QStringLiteral(
               "select n.ACLNodeCode,n.Inherit,n.AUserID,"
               "o.TableTypeCode,o.TableCode,o.OwnerUserID,o.Description,"
               "s.ACLSingletonCode,s.OwnerUserID,a.ACLActionName,a.OwnerUserID,coalesce(i.Inherit,0) "
               "from (") +
           nodesSQL +
           QStringLiteral(
               ") n "
               "left join (select ACLNodeCode,min(TableTypeCode) as TableTypeCode,min(TableCode) as TableCode,"
               "min(OwnerUserID) as OwnerUserID,min(Description) as Description from ZelObject group by ACLNodeCode) o "
               "on o.ACLNodeCode=n.ACLNodeCode "
               "left join (select ACLNodeCode,min(ACLSingletonCode) as ACLSingletonCode,min(OwnerUserID) as "
               "OwnerUserID from ZelACLSingleton group by ACLNodeCode) s on s.ACLNodeCode=n.ACLNodeCode "
               "left join (select ACLNodeCode,min(ACLActionName) as ACLActionName,min(OwnerUserID) as OwnerUserID "
               "from ZelACLAction group by ACLNodeCode) a on a.ACLNodeCode=n.ACLNodeCode "
               "left join ZelACLInherit i on i.ACLNodeCode=n.ACLNodeCode "
               "order by n.ACLNodeCode");
}

void TZelTreeRecordSecurityACLNodesRoot::Configure() {
    TZelTreeRecord::Configure();
    mNoSecurity = true;
    // Shown as expandable without querying; the children come only from AddChildren.
    mExplicitCanHaveChildren = true;
    mExplicitCanHaveChildrenValue = true;
    mSortChildren = false;
    mDefaultImageIndex = 77;
    mExplicitDisplayName = QStringLiteral("Rättighetsnoder");
}

void TZelTreeRecordSecurityACLNodesRoot::AddChildren() {
    TZelTreeRecord::AddChildren();
    // Node 0 and the nodes marked Inherit=0 in ZelACLInherit form the top level.
    AddChildrenFromSQL(TZelTreeRecordSecurityACLNode::Class(), *this,
                       TZelTreeRecordSecurityACLNode::ChildrenSQL(QStringLiteral(
                           "select distinct ACLNodeCode,0 as Inherit,0 as AUserID from ZelACL k where k.ACLNodeCode "
                           "in (select distinct ACLNodeCode from ZelACLInherit i where i.ACLNodeCode=k.ACLNodeCode "
                           "and Inherit=0) or k.ACLNodeCode=0")),
                       true);
}

void TZelTreeRecordSecurityACLNode::Configure() {
    TZelTreeRecord::Configure();
    // Each node is backed by a TZelACL item read from the row, which supplies its node code.
    SetZelItemClass(&TZelACL::Class());
    mExplicitCanHaveChildren = true;
    mExplicitCanHaveChildrenValue = true;
    mSortChildren = false;
    mDefaultImageIndex = 77;
}

void TZelTreeRecordSecurityACLNode::LoadFromDB(TZelQuery& query, bool includesValues) {
    TZelTreeRecord::LoadFromDB(query, includesValues);
    // Own rights: the entry record carries none, the node is the record.
    const int node = static_cast<const TZelACL&>(*ZelItem()).ACLNodeCode;
    // The node has its own security from its code, unlike the root, which has none.
    mNoSecurity = false;
    mACLNodeCode = node;
    // The coalesce in ChildrenSQL means a node without an inherit row reads as not inheriting.
    mInherits = query.DatabaseField(12)->AsInteger() != 0;
    QString name;
    // The first non-null kind wins: object, then singleton, then action. An object node's name
    // joins its table type, the caption, the key, the owner's name and the description.
    if (!query.DatabaseField(4)->IsNull()) {
        const int tableType = query.DatabaseField(4)->AsInteger();
        mOwnerUserID = query.DatabaseField(6)->AsInteger();
        name = QStringLiteral("Typ: ") + QString::number(tableType) + u'(' + captionOfTableType(tableType) +
               QStringLiteral(" med nyckel ") + QString::number(query.DatabaseField(5)->AsInteger()) +
               QStringLiteral(") Ägare: ") + ownerName(mOwnerUserID) + u' ' + query.DatabaseField(7)->AsString();
    } else if (!query.DatabaseField(8)->IsNull()) {
        mOwnerUserID = query.DatabaseField(9)->AsInteger();
        name = QStringLiteral("Typ: Singleton ") + singletonName(query.DatabaseField(8)->AsInteger()) +
               QStringLiteral(" Ägare: ") + ownerName(mOwnerUserID);
    } else if (!query.DatabaseField(10)->IsNull()) {
        mOwnerUserID = query.DatabaseField(11)->AsInteger();
        name = QStringLiteral("Typ: Action ") + query.DatabaseField(10)->AsString() + QStringLiteral(" Ägare: ") +
               ownerName(mOwnerUserID);
    } else {
        // Nobody's: the system's (owner 0), so that administrators may edit it.
        mOwnerUserID = 0;
        name = node == 0 ? QStringLiteral("Standardrättigheter") : QStringLiteral("Okänd nod");
    }
    // For example, node 0 with nothing attached is named "Standardrättigheter (ACLNodeCode=0)".
    mExplicitDisplayName = name + QStringLiteral(" (ACLNodeCode=") + QString::number(node) + u')';
}

void TZelTreeRecordSecurityACLNode::AddChildren() {
    TZelTreeRecord::AddChildren();
    // The children are the nodes whose inherit rows point at this node's code, so each level
    // follows the inherit chain one step further.
    AddChildrenFromSQL(Class(), *this,
                       ChildrenSQL(QStringLiteral("select distinct ACLNodeCode,0 as Inherit,0 as AUserID from ZelACL k "
                                                  "where k.ACLNodeCode in (select ACLNodeCode from ZelACLInherit i "
                                                  "where i.InheritFromACLNodeCode=") +
                                   QString::number(mACLNodeCode) + u')'),
                       true);
}
