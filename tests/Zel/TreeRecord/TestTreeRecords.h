#pragma once
// Node kinds of the tests: routes under a counter reader, journal notes
// grouped by date, and secured rows of a table of the tests' own.
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Report/ZelReportKind.h"
#include "Zel/TreeRecord/ZelEditAlternativesZelItem.h"
#include "Zel/TreeRecord/ZelTreeRecordRoot.h"

// A report kind a node may offer (it prints nothing).
class TTestReportKind : public TZelReportKind {
    ZEL_REPORT_KIND_CLASS(TTestReportKind)
public:
    void PrintReport() override {}
};

// Rows of TreeTestThing with companion rows of table type 250.
class TTreeTestThing : public TZelItem {
    ZEL_ITEM_CLASS(TTreeTestThing, Own)
public:
    std::int32_t ThingCode = noValue;
    QString Name;
    QString GetDisplayName() const override { return Name; }

protected:
    void DescribeColumns(TZelColumns& c) override { c.Key("ThingCode", ThingCode).Add("Name", Name); }
    void ConfigureItem() override {
        mHasZelObject = true;
        mHasSecurity = true;
        mTableTypeCode = 250;
    }
};

// A route; its journal notes keep it from being deleted.
class TTestRouteNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestRouteNode)
public:
    // PostChange fails after the route was written (a save that fails halfway).
    static inline bool sFailAfterWrite = false;
    void PostChange() override {
        TZelTreeRecord::PostChange();
        if (sFailAfterWrite) throw EZelError(QStringLiteral("Fel efter skrivningen"));
    }

protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        SetZelItemClass(&TZelRoute::Class());
        SetFrameZelEditClass(QStringLiteral("TFrameTestRoute"));
        RegisterFrameZelEditClass(1, QStringLiteral("TFrameTestJournal"));
        if (mOKToDeleteChecks.empty())
            mOKToDeleteChecks.emplace_back(QStringLiteral("ZelJournal"), QStringLiteral("TableCode"),
                                           QStringLiteral("kommentar"));
    }
};

// The node of one route, loaded as the tree loads it.
inline std::unique_ptr<TZelTreeRecord> LoadRouteNode(int routeCode) {
    TZelQuery query;
    query.ExecuteSQL(TZelRoute::New()->GetAllValuesSQL() + QStringLiteral(" and k.ZelRouteCode=") +
                     QString::number(routeCode));
    return query.EoF() ? nullptr : TTestRouteNode::Class().CreateFromDB(query, true);
}

// A fixed sub-node.
class TTestFixedNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestFixedNode)
protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        mExplicitDisplayName = QStringLiteral("Fast nod");
    }
};

// The routes of the counter reader sOrganizationCode, after a fixed sub-node.
class TTestRoutesNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestRoutesNode)
public:
    static inline int sOrganizationCode = 7;
    static inline bool sWithFixedNode = true;

protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        mPrimaryKey = sOrganizationCode;
        AddChildClass(TTestRouteNode::Class(), QStringLiteral(" and k.OrganizationCode=%d"));
        if (sWithFixedNode) AddChildClassSingleton(TTestFixedNode::Class(), true);
    }
};

class TTestJournalNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestJournalNode)
protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        SetZelItemClass(&TZelJournal::Class());
    }
};

// The route journal notes by year, month and day of CreateDate; notes whose
// Subject is "Larm" mark their periods when sMarkAlarms is set.
class TTestJournalPeriodRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestJournalPeriodRoot)
public:
    static inline bool sMarkAlarms = false;

protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        mPeriodGrouperLevel = PeriodGrouperLevelRoot;
        mPeriodGrouperChildClass = &TTestJournalNode::Class();
        mPeriodGrouperFieldName = QStringLiteral("CreateDate");
        mInheritableExtraCondition = QStringLiteral("and k.TableTypeCode=120");
        if (sMarkAlarms) mPeriodGrouperStateCondition = QStringLiteral(" and k.Subject='Larm'");
    }
};

// A node whose owner and access-control node the test chooses.
class TTestSecuredNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestSecuredNode)
public:
    static inline int sOwner = -1;
    static inline int sNode = -1;

protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        SetZelItemClass(&TZelRoute::Class());
        AddChildClass(TTestRouteNode::Class());
    }
    void ConfigureLoaded() override {
        TZelTreeRecord::ConfigureLoaded();
        mNoSecurity = false;
        mOwnerUserID = sOwner;
        mACLNodeCode = sNode;
    }
};

class TTestThingNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestThingNode)
protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        SetZelItemClass(&TTreeTestThing::Class());
    }
};

class TTestThingsNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestThingsNode)
protected:
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        AddChildClass(TTestThingNode::Class());
    }
};

class TTestTreeRoot : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TTestTreeRoot)
protected:
    void AddChildren() override {
        TZelTreeRecordRoot::AddChildren();
        AddChildClassToRoot(TTestRoutesNode::Class());
        AddChildClassToRoot(TTestJournalPeriodRoot::Class());
    }
};

// A pick list of the tests' groups (not the built-in ones).
class TTestGroupList : public TZelEditAlternativesZelItem {
public:
    TTestGroupList() : TZelEditAlternativesZelItem("TTestGroupList", &TZelGroup::Class()) {}

protected:
    void ConfigureAlternatives() override { mExtraCondition = " and k.AGroupID between -20 and -10"; }
};
