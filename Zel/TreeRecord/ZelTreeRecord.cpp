// Construction, configuration, values and rights of a tree record.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelACLNodeRights.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeView.h"

#include <set>

// --- The class reference ----------------------------------------------------------------------

TZelTreeRecordClass::TZelTreeRecordClass(const QString& className, Factory factory, InstanceTest isInstance)
    : mClassName(className), mFactory(std::move(factory)), mIsInstance(std::move(isInstance)) {}

// The parent is recorded before initialize, so ConfigureLoaded can inherit conditions from it
// before the record is placed in a tree.
std::unique_ptr<TZelTreeRecord> TZelTreeRecordClass::Create(TZelTreeRecord* parent) const {
    std::unique_ptr<TZelTreeRecord> record = mFactory();
    record->initialize(TZelTreeRecord::TCreateMode::Normal, parent);
    return record;
}

// Minimum mode skips ConfigureLoaded and initDefaultNewChildEnable. newChildDefaultOf and
// GetDisplayName use such instances only to ask class-level questions.
std::unique_ptr<TZelTreeRecord> TZelTreeRecordClass::CreateMinimum(TZelTreeRecord* parent) const {
    std::unique_ptr<TZelTreeRecord> record = mFactory();
    record->initialize(TZelTreeRecord::TCreateMode::Minimum, parent);
    return record;
}

std::unique_ptr<TZelTreeRecord> TZelTreeRecordClass::CreateFromDB(TZelQuery& query, bool includesValues,
                                                                  TZelTreeRecord* parent) const {
    // Create runs ConfigureLoaded and initDefaultNewChildEnable once with mLoadingDone false.
    // LoadFromDB runs them again with it true, after the item is read.
    std::unique_ptr<TZelTreeRecord> record = Create(parent);
    record->LoadFromDB(query, includesValues);
    return record;
}

std::unique_ptr<TZelTreeRecord> TZelTreeRecordClass::CreateRoot(IZelTreeView* view) const {
    std::unique_ptr<TZelTreeRecord> record = mFactory();
    // These are set before initialize so that Configure already sees a root. Expand then fetches
    // the top-level nodes at once.
    record->mIsTreeRoot = true;
    record->mTreeView = view;
    record->initialize(TZelTreeRecord::TCreateMode::Normal, nullptr);
    record->Expand();
    return record;
}

const TZelTreeRecordClass& TZelTreeRecord::Class() {
    // This is a function-local static, so there is one class reference for the base class. Its
    // instance test accepts any record.
    static const TZelTreeRecordClass treeRecordClass(
        QStringLiteral("TZelTreeRecord"), []() { return std::unique_ptr<TZelTreeRecord>(new TZelTreeRecord()); },
        [](const TZelTreeRecord&) { return true; });
    return treeRecordClass;
}

// --- Construction -------------------------------------------------------------------------------

TZelTreeRecord::TZelTreeRecord() = default;
TZelTreeRecord::~TZelTreeRecord() = default;

TZelTreeRecord::TMethods& TZelTreeRecord::Methods() {
    // The hooks are allocated only on first use. Records that never set one keep a null pointer.
    if (!mMethods) mMethods = std::make_unique<TMethods>();
    return *mMethods;
}

void TZelTreeRecord::initialize(TCreateMode mode, TZelTreeRecord* parent) {
    mParentTreeNodeBeforeAddedToTree = parent;
    mCreateMinimum = mode == TCreateMode::Minimum;
    // Configure runs first because it sets mZelItemClass and mACLSingletonCode, which the steps
    // below read.
    Configure();
    if (mACLSingletonCode != -1) GetACLSingleton(mACLSingletonCode, mOwnerUserID, mACLNodeCode);
    if (mZelItemClass) {
        mZelItem = mZelItemClass->Create();
        // The security rule comes from the item. Item-less records keep the default, which is
        // security on.
        mNoSecurity = !mZelItem->HasSecurity();
    }
    mLoadingDone = false;
    if (!mCreateMinimum) {
        ConfigureLoaded();
        initDefaultNewChildEnable();
    }
}

void TZelTreeRecord::LoadFromDB(TZelQuery& query, bool includesValues) {
    // The guard keeps the alternate connection selected, when the record uses it, for the whole
    // read.
    TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
    if (mZelItem) {
        // A row that carries values supplies the cached owner, ACL node and account type group. A
        // row with keys only needs a further lookup through the item.
        if (includesValues) {
            mZelItem->FetchFromQuery(query);
            if (mZelItem->HasZelObject()) {
                mOwnerUserID = mZelItem->CachedOwnerUserID();
                mACLNodeCode = mZelItem->CachedACLNodeCode();
                mZelAccountTypeGroupCode = mZelItem->CachedZelAccountTypeGroupCode();
            }
        } else {
            mZelItem->FetchFromPrimaryKeysQuery(query);
            if (mZelItem->HasZelObject())
                mZelItem->GetOwnerAndACLNodeAndAccountTypeGroup(mOwnerUserID, mACLNodeCode, mZelAccountTypeGroupCode);
        }
    }
    // This is set before ConfigureLoaded so that overrides can tell a loaded record from a freshly
    // created one.
    mLoadingDone = true;
    ConfigureLoaded();
    initDefaultNewChildEnable();
}

void TZelTreeRecord::Configure() {
    // This resets what subclasses configure. Overrides call it first and then set their own
    // values.
    mZelItemClass = nullptr;
    mExtraGetChildrenSQLCondition.clear();
    mReConfigureInTree = false;
}

void TZelTreeRecord::ConfigureLoaded() {
    if (mPeriodGrouperLevel != PeriodGrouperLevelNone) {
        // Period grouper nodes always show children, whatever child classes they have.
        mExplicitCanHaveChildren = true;
        if (mPeriodGrouperLevel == PeriodGrouperLevelRoot && !mPeriodGrouperUseNormalDisplayName &&
            mPeriodGrouperChildClass) {
            auto child = mPeriodGrouperChildClass->CreateMinimum(this);
            // A period root takes its child item's plural caption as its name, unless it is told
            // to use the normal display name.
            if (child->ZelItem()) SetExplicitDisplayName(child->ZelItem()->GetCaptionPlural());
        }
    }
    if (const TZelTreeRecord* parent = GetParentRecord()) {
        // A record's own conditions win. The parent's are taken only while its own are empty.
        if (mInheritableExtraCondition.isEmpty()) mInheritableExtraCondition = parent->mInheritableExtraCondition;
        if (mPeriodGrouperStateCondition.isEmpty()) mPeriodGrouperStateCondition = parent->mPeriodGrouperStateCondition;
    }
}

void TZelTreeRecord::ReConfigure() {
    Configure();
    mLoadingDone = true;
    ConfigureLoaded();
    // The node's text is refreshed only for a record placed in a tree with a view.
    if (TreeView() && HasNode()) RefreshTreeNode();
}

TZelCommandState TZelTreeRecord::newChildDefaultOf(const TZelTreeRecordClass& childClass) {
    auto child = childClass.CreateMinimum(this);
    const TZelItem* item = child->ZelItem();
    // A child kind without an item gives the default state, which is disabled with no texts.
    if (!item) return {};
    return {true, item->GetNewCaption(), item->GetNewHint()};
}

void TZelTreeRecord::initDefaultNewChildEnable() {
    if (mChildClasses.empty()) {
        if (mPeriodGrouperChildClass && !mPeriodGrouperDisableNewChild)
            mNewChildDefault = TNewChildDefault::PeriodGrouperChild;
    } else if (*mChildClasses.front() == TreeRecordClass()) {
        if (mZelItem) mNewChildDefault = TNewChildDefault::OwnItem;
    } else {
        mNewChildDefault = TNewChildDefault::FirstChildClass;
    }
}

// --- Child kinds ----------------------------------------------------------------------------------

void TZelTreeRecord::AddChildClass(const TZelTreeRecordClass& childClass, const QString& extraCondition,
                                   bool replaceCondition) {
    // mChildClasses and mExtraGetChildrenSQLConditions are parallel lists, one condition per
    // entry. For example, with A:"x" present, AddChildClass(A,"x") does nothing and
    // AddChildClass(A,"y") appends A:"y". Then AddChildClass(A,"z",true) sets both A entries to
    // "z" and appends nothing.
    bool present = false;
    for (std::size_t i = 0; i < mChildClasses.size(); ++i) {
        if (mChildClasses[i] != &childClass) continue;
        if (replaceCondition) {
            mExtraGetChildrenSQLConditions[static_cast<int>(i)] = extraCondition;
            present = true;
        } else if (mExtraGetChildrenSQLConditions[static_cast<int>(i)] == extraCondition) {
            return;
        }
    }
    if (present) return;
    mChildClasses.push_back(&childClass);
    mExtraGetChildrenSQLConditions << extraCondition;
}

void TZelTreeRecord::SetChildClass(int index, const TZelTreeRecordClass& childClass, const QString& extraCondition) {
    const int count = static_cast<int>(mChildClasses.size());
    // The index is 1-based. With two classes, index 3 appends, 1 or 2 replaces, and 0 or 4 throws.
    // With none yet, any index appends.
    if (count == 0 || index == count + 1) {
        mChildClasses.push_back(&childClass);
        mExtraGetChildrenSQLConditions << extraCondition;
        return;
    }
    if (index < 1 || index > count)
        throw EZelInternalError(Format(QStringLiteral("Internt fel: SetChildClass med index %d av %d"), index, count));
    mChildClasses[static_cast<std::size_t>(index - 1)] = &childClass;
    mExtraGetChildrenSQLConditions[index - 1] = extraCondition;
}

void TZelTreeRecord::AddChildClassSingleton(const TZelTreeRecordClass& childClass, bool onlyIfAbsent) {
    // The same class may be a singleton more than once unless onlyIfAbsent is set.
    if (onlyIfAbsent &&
        std::find(mChildClassesSingleton.begin(), mChildClassesSingleton.end(), &childClass) !=
            mChildClassesSingleton.end())
        return;
    mChildClassesSingleton.push_back(&childClass);
}

void TZelTreeRecord::RegisterFrameZelEditClass(int viewIndex, const QString& frameClassName) {
    // emplace leaves an existing entry unchanged, which is why the first registration of an index
    // wins.
    mFrameZelEditClasses.emplace(viewIndex, frameClassName);
}

void TZelTreeRecord::RegisterViewFrameZelEditClass(int viewIndex, const QString& frameClassName) {
    // An empty name registers nothing. View 0 goes to the record's own frame class, and only while
    // that is still empty.
    if (frameClassName.isEmpty()) return;
    if (viewIndex != 0)
        RegisterFrameZelEditClass(viewIndex, frameClassName);
    else if (mFrameZelEditClass.isEmpty())
        mFrameZelEditClass = frameClassName;
}

QString TZelTreeRecord::FrameZelEditClassOfView(int viewIndex) const {
    const auto found = mFrameZelEditClasses.find(viewIndex);
    // An unregistered view gives an empty name.
    return found == mFrameZelEditClasses.end() ? QString() : found->second;
}

bool TZelTreeRecord::CanHaveChildren() const {
    if (mExplicitCanHaveChildren) return mExplicitCanHaveChildrenValue;
    // Without an explicit answer, any child class or singleton class means the node can have
    // children.
    return !mChildClasses.empty() || !mChildClassesSingleton.empty();
}

// --- Values ---------------------------------------------------------------------------------------

int TZelTreeRecord::PrimaryKey() const {
    // Without an item, an inheriting record walks up to the first ancestor with an item or an own
    // key. If it reaches the top with no parent, the key is -1.
    if (mZelItem) return mZelItem->GetPrimaryKeyPartAsInteger(0);
    if (mInheritPrimaryKey) {
        const TZelTreeRecord* parent = GetParentRecord();
        return parent ? parent->PrimaryKey() : -1;
    }
    return mPrimaryKey;
}

int TZelTreeRecord::TableTypeCode() const {
    if (mZelItem) return mZelItem->TableTypeCode();
    if (mInheritPrimaryKey) {
        const TZelTreeRecord* parent = GetParentRecord();
        return parent ? parent->TableTypeCode() : -1;
    }
    // Records with neither an item nor inheritance have no table type, which is -1.
    return -1;
}

int TZelTreeRecord::GetParentPrimaryKey() const {
    const TZelTreeRecord* parent = GetParentRecord();
    // A parent without an item gives -1, even when that parent inherits a key.
    return parent && parent->mZelItem ? parent->mZelItem->GetPrimaryKeyPartAsInteger(0) : -1;
}

int TZelTreeRecord::GetParentACLNodeCode() const {
    // The virtual GetACLNodeCode is asked of each ancestor, and the first one that is not -1 wins.
    for (const TZelTreeRecord* ancestor = GetParentRecord(); ancestor; ancestor = ancestor->GetParentRecord())
        if (ancestor->GetACLNodeCode() != -1) return ancestor->GetACLNodeCode();
    return -1;
}

int TZelTreeRecord::GetOverlayIndex() const {
    if (!mZelItem) return -1;
    // Any journal entry, one or more, shows overlay 0.
    return mZelItem->ZelJournalCount() >= 1 ? 0 : -1;
}

QString TZelTreeRecord::GetCaptionName() const {
    return mZelItem ? mZelItem->GetCaption() : mDefaultCaptionName;
}

QString TZelTreeRecord::GetDisplayName() const {
    // The order is: explicit name, the item's name, the plural caption of the first child class's
    // item, and then the fixed "<Untitled>".
    if (!mExplicitDisplayName.isEmpty()) return mExplicitDisplayName;
    if (mZelItem) return mZelItem->GetDisplayName();
    if (!mChildClasses.empty()) {
        auto child = mChildClasses.front()->CreateMinimum();
        const QString plural = child->ZelItem() ? child->ZelItem()->GetCaptionPlural() : QString();
        if (!plural.isEmpty()) return plural;
    }
    return QStringLiteral("<Untitled>");
}

void TZelTreeRecord::SetExplicitDisplayName(const QString& name) {
    mExplicitDisplayName = name;
    if (HasNode()) RefreshTreeNode();
}

TZelTreePath TZelTreeRecord::GetCanonicalZelFavorite(int primaryKey) const {
    // A single segment whose name matches any node and whose key is the one given.
    return {TZelTreePathSegment{AnyNodeName(), primaryKey}};
}

// --- Rights ---------------------------------------------------------------------------------------

bool TZelTreeRecord::HasReadRights() {
    // The answer is computed once and kept. Later changes reach it only through
    // SetCachedReadRights.
    if (mCachedSecurityReadRights) return *mCachedSecurityReadRights;
    bool rights;
    // Known write rights imply read rights without a query.
    if (mCachedSecurityWriteRights && *mCachedSecurityWriteRights) {
        rights = true;
    } else if (mNoSecurity) {
        TZelTreeRecord* parent = GetParentRecord();
        // A record without security takes its parent's answer. At the top of the tree, with no
        // parent, the answer is true.
        rights = parent ? parent->HasReadRights() : true;
    } else {
        rights = HasUserReadOrWriteRights(GetACLNodeCode(), GetOwnerUserID());
    }
    mCachedSecurityReadRights = rights;
    return rights;
}

bool TZelTreeRecord::HasWriteRights() {
    if (mCachedSecurityWriteRights) return *mCachedSecurityWriteRights;
    bool rights;
    // Records without security defer to their parent, in the same way as read rights.
    if (mNoSecurity) {
        TZelTreeRecord* parent = GetParentRecord();
        rights = parent ? parent->HasWriteRights() : true;
    } else {
        rights = HasUserWriteRights(GetACLNodeCode(), GetOwnerUserID());
    }
    mCachedSecurityWriteRights = rights;
    return rights;
}

void TZelTreeRecord::SetCachedReadRights(bool readRights) { mCachedSecurityReadRights = readRights; }

void TZelTreeRecord::cacheReadRights(const std::vector<std::unique_ptr<TZelTreeRecord>>& records) {
    std::set<int> nodes;
    std::vector<TZelTreeRecord*> open;
    open.reserve(records.size());
    for (const auto& record : records) {
        // Records already answered, or without security, are left as they are.
        if (record->mCachedSecurityReadRights || record->mCachedSecurityWriteRights || record->mNoSecurity) continue;
        // The owner rule needs no query.
        if (record->GetOwnerUserID() == CurrentUserID()) {
            record->SetCachedReadRights(true);
            continue;
        }
        // The set keeps each ACL node once. For example, nodes 7, 7 and 9 lead to a single query
        // for {7, 9}.
        nodes.insert(record->GetACLNodeCode());
        open.push_back(record.get());
    }
    // When every record was settled without a query, none is run.
    if (open.empty()) return;
    const std::map<int, bool> rights = UserRightsOfACLNodes(nodes, TZelACLAccess::ReadOrWrite);
    // Each remaining record reads its node's answer from the one result.
    for (TZelTreeRecord* record : open) record->SetCachedReadRights(rights.at(record->GetACLNodeCode()));
}
