#pragma once
// A node of the navigation tree. A tree record binds one node to at most one
// record (the item, a TZelItem), knows its kinds of child nodes and the SQL
// that fetches them, and answers the node's commands (new, edit, view,
// delete, print, preview, rights, drop) with their enable state, caption and
// hint. Node kinds are subclasses that set configuration fields in Configure
// and override a few hooks.
//
// The record is its own tree node: it owns its child nodes and tells the view
// that shows it (IZelTreeView, the widget layer's model) of every change, so
// this layer needs no widgets. The tree's root record is not shown; its
// children are the top-level nodes.
//
// Commands may throw EZelError (database failures); the caller runs them
// through the program's command runner. Refusals the user can act on are
// shown in a message box and leave their reason in LastErrorMessage.
#include "Zel/Records/ZelItem.h"
#include "Zel/Report/ZelReportKindMapper.h"
#include "Zel/TreeRecord/ZelAutoEdit.h"
#include "Zel/TreeRecord/ZelOKToDeleteCheck.h"
#include "Zel/TreeRecord/ZelTreePath.h"
#include "Zel/TreeRecord/ZelTreeRecordClass.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IZelTreeView;
class TZelQuery;

enum TPeriodGrouperLevel {
    PeriodGrouperLevelNone,
    PeriodGrouperLevelRoot,
    PeriodGrouperLevelYear,
    PeriodGrouperLevelMonth,
    PeriodGrouperLevelDay,
};

// Enable state, caption and hint of one command.
struct TZelCommandState {
    bool Enabled = false;
    QString Caption;
    QString Hint;
};

using TChildClasses = std::vector<const TZelTreeRecordClass*>;
using TExtraGetChildrenSQLConditions = QStringList;
using TZelTreeRecordAction = std::function<void(TZelTreeRecord&)>;
using TSortChildrenProc = std::function<int(const TZelTreeRecord&, const TZelTreeRecord&)>;

// Base of the scratch object of one edit (EditInfoObject).
class TZelEditInfoObject {
public:
    virtual ~TZelEditInfoObject() = default;
};

class TZelTreeRecord {
public:
    static const TZelTreeRecordClass& Class();
    virtual const TZelTreeRecordClass& TreeRecordClass() const { return Class(); }
    virtual ~TZelTreeRecord();
    TZelTreeRecord(const TZelTreeRecord&) = delete;
    TZelTreeRecord& operator=(const TZelTreeRecord&) = delete;

    // --- The node ---------------------------------------------------------------------
    // The view of the tree the node lives in (kept by the root), or null.
    IZelTreeView* TreeView() const;
    bool IsTreeRoot() const { return mIsTreeRoot; }
    // Whether the record has been placed in a tree (it has a node).
    bool HasNode() const { return mParentNode != nullptr; }
    // The node this one is a child of (the root record for a top-level node).
    TZelTreeRecord* ParentNode() const { return mParentNode; }
    // The parent node, or the one it will be placed under while unplaced.
    TZelTreeRecord* ParentTreeNode() const;
    void SetParentTreeNodeBeforeAddedToTree(TZelTreeRecord* parent) { mParentTreeNodeBeforeAddedToTree = parent; }
    int ChildNodeCount() const { return static_cast<int>(mChildNodes.size()); }
    TZelTreeRecord* ChildNode(int index) const { return mChildNodes.at(static_cast<std::size_t>(index)).get(); }
    int IndexOfChildNode(const TZelTreeRecord* child) const;
    // The node's text (the display name when placed).
    const QString& Text() const { return mText; }
    // Whether the node shows an expand mark before its children are fetched.
    bool HasChildrenFlag() const { return mHasChildrenFlag; }
    bool ChildrenFetched() const { return mChildrenFetched; }
    // Fetches the children the first time (AddChildren).
    void Expand();
    // Removes and frees one child node (after it was deleted) or all of them.
    void DeleteChildNode(TZelTreeRecord* child);
    void DeleteChildNodes();
    // Places record as the last child of this node when it may be read (at
    // the top also when it is forced visible); otherwise frees it.
    TZelTreeRecord* AddChildNode(std::unique_ptr<TZelTreeRecord> record);
    // Places a new record made by NewChild under its parent node.
    TZelTreeRecord* AddSelfToNode(TZelTreeRecord* parent);

    // The record of the parent node, of the node it will be placed under while
    // unplaced; null at the top of the tree.
    TZelTreeRecord* GetParentRecord() const;
    // Nearest ancestor (or self when accepted) that is an instance of the class.
    TZelTreeRecord* GetTreeRecordParentWithClass(const TZelTreeRecordClass& parentClass, bool acceptSelf);
    // Calls action with a temporary record for every row of the children SQL
    // (and the year nodes of a period root), without touching the tree.
    void ForEveryChild(const TZelTreeRecordAction& action, bool recursive);
    // Collapses and fetches the children again after ReConfigure.
    virtual void Refresh(bool quick = true);
    // Sets the node's text and images again from the record.
    void RefreshTreeNode();
    void ReConfigure();

    // --- Configuration and values ----------------------------------------------------------
    const TChildClasses& ChildClasses() const { return mChildClasses; }
    bool ForceVisibleIfNotEmpty() const { return mForceVisibleIfNotEmpty; }
    bool NeverPrefetch() const { return mNeverPrefetch; }
    bool ExplicitCanHaveChildren() const { return mExplicitCanHaveChildren; }
    bool ExplicitCanHaveChildrenValue() const { return mExplicitCanHaveChildrenValue; }
    TZelItem* ZelItem() const { return mZelItem.get(); }
    const TZelItemClass* ZelItemClass() const { return mZelItemClass; }
    bool DisablePostEditUpdate() const { return mDisablePostEditUpdate; }
    void SetDisablePostEditUpdate(bool value) { mDisablePostEditUpdate = value; }
    int ZelAccountTypeGroupCode() const { return mZelAccountTypeGroupCode; }
    int ACLNodeCode() const { return mACLNodeCode; }
    int OwnerUserID() const { return mOwnerUserID; }
    bool KeepEditInfoObject() const { return mKeepEditInfoObject; }
    void SetKeepEditInfoObject(bool value) { mKeepEditInfoObject = value; }
    TZelEditInfoObject* EditInfoObject() const { return mEditInfoObject.get(); }
    void SetEditInfoObject(std::unique_ptr<TZelEditInfoObject> object) { mEditInfoObject = std::move(object); }
    TZelReportKindMapper& ZelReportKindMapper() { return mZelReportKindMapper; }
    const QString& LastErrorMessage() const { return mLastErrorMessage; }
    bool UsesAlternateDatabaseConnection() const { return mUsesAlternateDatabaseConnection; }
    const TZelTreeRecordClass* PeriodGrouperChildClass() const { return mPeriodGrouperChildClass; }
    TPeriodGrouperLevel PeriodGrouperLevel() const { return mPeriodGrouperLevel; }
    const QString& PeriodGrouperFieldName() const { return mPeriodGrouperFieldName; }
    const QString& PeriodGrouperStateCondition() const { return mPeriodGrouperStateCondition; }
    const QString& InheritableExtraCondition() const { return mInheritableExtraCondition; }
    // The edit frame last shown for this record (a widget; null when gone).
    QObject* LastFrameZelEdit() const { return mLastFrameZelEdit; }
    void SetLastFrameZelEdit(QObject* frame) { mLastFrameZelEdit = frame; }
    // Whether its comments ("Kommentarer") list those of every record below it too.
    bool EnableRecursiveJournal() const { return mEnableRecursiveJournal; }
    void SetEnableRecursiveJournal(bool value) { mEnableRecursiveJournal = value; }
    const QString& ExplicitDisplayName() const { return mExplicitDisplayName; }
    // Also sets the node's text.
    void SetExplicitDisplayName(const QString& name);
    // Edit frame class names: of view 0, and of each registered view index.
    const QString& FrameZelEditClass() const { return mFrameZelEditClass; }
    QString FrameZelEditClassOfView(int viewIndex) const;
    // The frame a view's tab edits with: for view 0 only while the record
    // names none, for others unless the record registered its own.
    void RegisterViewFrameZelEditClass(int viewIndex, const QString& frameClassName);
    int PrimaryKey() const;
    int TableTypeCode() const;
    bool LoadingDone() const { return mLoadingDone; }

    virtual bool CanHaveChildren() const;
    virtual int GetOwnerUserID() const { return mOwnerUserID; }
    virtual int GetParentACLNodeCode() const;
    virtual bool OKToDelete();
    // Class-level answers, asked of a CreateMinimum instance.
    virtual bool NeedExactHandlerMatch() const { return false; }
    // Where a record of this kind with that key lives in the tree.
    virtual TZelTreePath GetCanonicalZelFavorite(int primaryKey) const;
    virtual int GetImageIndex() const { return mDefaultImageIndex; }
    virtual int GetStateIndex() const { return mDefaultStateIndex; }
    // 0 (the journal mark) when the item carries journal notes, else -1.
    virtual int GetOverlayIndex() const;
    virtual QString GetCaptionName() const;
    virtual QString GetDisplayName() const;
    virtual QString GetReportNameSub() const { return GetDisplayName(); }
    // A node above which a report's subtitle does not reach (a company).
    virtual bool EndsReportSubtitle() const { return false; }
    // The report-name parts of this node and its parents, this node first,
    // up to (without) the nearest node that ends the subtitle; the tree's
    // root, which is not shown, has none.
    QStringList ReportNameSubParts() const;
    virtual int GetACLNodeCode() const { return mACLNodeCode; }
    virtual QString GetChildrenSQL(bool includeValues) const;
    QString GetChildrenSQLForIndex(int index, bool includeValues) const;
    // Key part 0 of the parent's item; -1 without parent or item.
    int GetParentPrimaryKey() const;

    // --- Commands ------------------------------------------------------------------------
    virtual bool AllowTreeEdit() const { return false; }
    virtual QString PostTreeEdit(const QString& newValue) { return newValue; }
    virtual TZelCommandState NewChildEnable(int index);
    virtual TZelCommandState EditViewEnable(int index);
    virtual TZelCommandState EditEnable();
    virtual TZelCommandState DeleteEnable();
    // Enabled only on a node that offers report kinds.
    virtual TZelCommandState PrintEnable();
    virtual TZelCommandState PreviewEnable();
    virtual TZelCommandState EditSecurityEnable();

    bool NewChild(int index);
    virtual bool New(bool nonModal, TPostNonModalMethod extraPostNonModalMethod = {});
    virtual bool Edit(bool nonModal, TPostNonModalMethod extraPostNonModalMethod = {});
    virtual bool EditView(int index, bool nonModal);
    // The record (view 0) or one of its views edited in a window of its own,
    // on a copy of the record read again from the database that the window
    // owns, so that the tree may refresh or drop this node meanwhile; the
    // record's view frames go with the copy. onSaved runs once the window has
    // saved view 0. False when no window opened (the row is gone, or the edit
    // was refused with its message).
    bool EditNonModal(int viewIndex, TPostNonModalMethod onSaved) const;
    // That copy: same class, key and parent, not placed in the tree; null
    // without an item or when its row is gone.
    std::unique_ptr<TZelTreeRecord> CreateFreshCopy() const;
    // The node stays in the tree: the caller removes it (DeleteChildNode).
    virtual bool Delete();
    virtual bool Print() { return PrintOrPreview(false); }
    virtual bool Preview() { return PrintOrPreview(true); }
    virtual bool FileUser(int index);
    virtual bool EditSecurity();
    bool EditSecurityAsReadOnly(int ownerUserID) const;
    virtual bool DragDrop(TZelTreeRecord& sourceZelTreeRecord);
    virtual bool DragDropObject(QObject* source);

    // --- Rights (evaluated once per record) -------------------------------------------------
    virtual bool HasReadRights();
    virtual bool HasWriteRights();
    void SetCachedReadRights(bool readRights);

    // --- Edit protocol hooks, public for the edit form ----------------------------------------
    virtual bool InitNewOrEdit(bool isNew);
    virtual void FinishNewOrEdit(bool isNew);
    virtual bool GetNextPrimaryKey();
    // Takes the item's own record lock; refused when another user holds it,
    // with LastErrorMessage naming that user.
    virtual bool GetLock();
    virtual bool ReleaseLock();
    virtual void PreChange();
    virtual void PostChange();
    virtual bool PreNew();
    // Writes the new item (update when it exists, else insert with its
    // companion rows) and releases the lock. Runs inside the edit form's transaction.
    virtual bool PostNew();
    virtual bool PreEdit();
    // Writes the edited item and releases the lock (inside the form's transaction).
    virtual bool PostEdit();
    virtual bool PreEditView(int index);
    virtual bool PostEditView(int index);
    virtual bool PreDelete();
    // Deletes the item with its companion rows and releases the lock.
    virtual bool PostDelete();
    // Hands the record to the edit form (ZelTreeRecordHooks). Modal: true once
    // OK has saved it (PostNew or PostEdit ran in the form's transaction).
    virtual bool ShowEdit(bool nonModal, TPostNonModalMethod postNonModalMethod);
    virtual bool ShowEditView(int index, bool nonModal);
    // Completion of a non-modal new or edit once the form has saved.
    virtual void PostNonModalNew();
    virtual void PostNonModalEdit();

    static int TabSheetIndexMain(int index) { return index % 100; }

protected:
    friend class TZelTreeRecordClass;
    TZelTreeRecord();

    // --- Configuration hooks (overrides call the inherited one first) ---------------------
    virtual void Configure();
    virtual void ConfigureLoaded();
    // CreateFromDB's reading of the query row.
    virtual void LoadFromDB(TZelQuery& query, bool includesValues);
    // Adds the node's children: singletons, rows of each child class, year nodes.
    virtual void AddChildren();
    virtual bool PrintOrPreview(bool preview);

    // --- For subclasses ---------------------------------------------------------------------
    void SetZelItemClass(const TZelItemClass* itemClass) { mZelItemClass = itemClass; }
    void AddChildClass(const TZelTreeRecordClass& childClass, const QString& extraCondition = QString(),
                       bool replaceCondition = false);
    // 1-based; with no child classes yet, or index count+1, the lists grow.
    void SetChildClass(int index, const TZelTreeRecordClass& childClass, const QString& extraCondition = QString());
    void AddChildClassSingleton(const TZelTreeRecordClass& childClass, bool onlyIfAbsent = false);
    TZelTreeRecord* AddChildClassToRoot(const TZelTreeRecordClass& childClass);
    TZelTreeRecord* AddChildClassToNode(const TZelTreeRecordClass& childClass, TZelTreeRecord& node);
    void AddChildrenFromSQL(const TZelTreeRecordClass& childClass, TZelTreeRecord& node, const QString& sqlClause,
                            bool includesValues);
    // The first registration of a view index wins.
    void RegisterFrameZelEditClass(int viewIndex, const QString& frameClassName);
    void SetFrameZelEditClass(const QString& frameClassName) { mFrameZelEditClass = frameClassName; }
    static QString GetChildrenSQLForClass(const TZelTreeRecordClass& childClass, const QString& condition,
                                          int primaryKey, bool includeValues);
    // The tree's root record (the container of the top-level nodes).
    TZelTreeRecord* TreeRoot();
    // The SQL of a period root's year nodes (ZelTreeRecordPeriodGrouper.cpp).
    QString PeriodRootChildrenSQL() const;

    // --- Children configuration
    TChildClasses mChildClasses;
    TExtraGetChildrenSQLConditions mExtraGetChildrenSQLConditions;
    QString mExtraGetChildrenSQLCondition;
    TChildClasses mChildClassesSingleton;
    QString mInheritableExtraCondition;
    bool mSortChildren = true;
    bool mExplicitCanHaveChildren = false;
    bool mExplicitCanHaveChildrenValue = true;
    bool mForceVisibleIfNotEmpty = false;
    bool mNeverPrefetch = false;
    TPeriodGrouperLevel mPeriodGrouperLevel = PeriodGrouperLevelNone;
    const TZelTreeRecordClass* mPeriodGrouperChildClass = nullptr;
    QString mPeriodGrouperFieldName;
    QString mPeriodGrouperStateCondition;
    bool mPeriodGrouperUseNormalDisplayName = false;
    bool mPeriodGrouperDisableNewChild = false;

    // --- Record binding
    const TZelItemClass* mZelItemClass = nullptr;
    std::unique_ptr<TZelItem> mZelItem;
    int mPrimaryKey = 0;
    bool mInheritPrimaryKey = false;
    bool mInheritTableTypeCode = false;
    bool mUsesAlternateDatabaseConnection = false;
    bool mLoadingDone = false;
    bool mCreateMinimum = false;

    // --- Presentation
    QString mDefaultCaptionName = QStringLiteral("Objekt");
    QString mExplicitDisplayName;
    int mDefaultImageIndex = 0;
    int mDefaultStateIndex = -1;

    // --- Commands
    // Caption and hint of "Rättigheter" (disabled).
    static TZelCommandState DefaultEditSecurity();
    QString mFrameZelEditClass;
    std::map<int, QString> mFrameZelEditClasses;
    std::unique_ptr<TZelEditInfoObject> mEditInfoObject;
    bool mKeepEditInfoObject = false;
    QPointer<QObject> mLastFrameZelEdit;
    bool mDisablePostEditUpdate = false;
    bool mEnableKeyEdit = false;
    QString mLastErrorMessage;
    bool mOKToDeleteIgnoreChildren = false;
    std::vector<TOKToDeleteCheck> mOKToDeleteChecks;
    bool mReConfigureInTree = false;
    TZelReportKindMapper mZelReportKindMapper;
    bool mEnableRecursiveJournal = false;

    // --- Hooks few node kinds set, kept apart so that records made by the
    // thousand do not each carry them (null until one is set).
    struct TMethods {
        TSortChildrenProc SortChildren;  // instead of the texts' order
        TPostNonModalMethod ExtraPostNonModal;
        TZelMethod PreChange;
        TZelMethod PostChange;
    };
    TMethods& Methods();
    std::unique_ptr<TMethods> mMethods;

    // --- Security
    int mACLNodeCode = -1;
    int mOwnerUserID = -1;
    int mACLSingletonCode = -1;
    bool mNoSecurity = false;
    std::optional<bool> mCachedSecurityReadRights;
    std::optional<bool> mCachedSecurityWriteRights;
    int mZelAccountTypeGroupCode = -1;

private:
    enum class TCreateMode { Normal, Minimum };
    void initialize(TCreateMode mode, TZelTreeRecord* parent);
    // Which captions "new child" (index 0) takes, chosen when the record is
    // configured; the texts are made when asked (they are the same for every
    // record of a class, and only the current node's are ever shown).
    enum class TNewChildDefault : std::uint8_t { None, PeriodGrouperChild, OwnItem, FirstChildClass };
    void initDefaultNewChildEnable();
    TNewChildDefault mNewChildDefault = TNewChildDefault::None;
    TZelCommandState newChildDefaultOf(const TZelTreeRecordClass& childClass);
    TZelTreeRecord* placeChild(std::unique_ptr<TZelTreeRecord> record, TZelTreeRecord& node, bool topLevel);
    void bindNode();
    void sortChildNodes();
    // Children fetched by one query per class are given their read rights
    // with one statement for the whole batch.
    static void cacheReadRights(const std::vector<std::unique_ptr<TZelTreeRecord>>& records);
    void showLastError() const;
    // Shows the edit form for a prepared new or edit (lock held) and
    // completes it: saved, or cancelled with the lock released.
    bool runEdit(bool isNew, bool nonModal, TPostNonModalMethod extraPostNonModalMethod);
    // The end of an edit or new that did not save: item read back when a
    // failed save had changed it, lock released.
    void cancelNewOrEdit(bool isNew, bool recordTouched);
    // The same while an exception is on its way out.
    void cancelQuietly(bool isNew) noexcept;
    TZelAutoEditPtr makeAutoEdit(int viewIndex, bool nonModal, TPostNonModalMethod postNonModalMethod);
    QString lockHolderText() const;

    IZelTreeView* mTreeView = nullptr;  // the root's
    bool mIsTreeRoot = false;
    TZelTreeRecord* mParentNode = nullptr;
    TZelTreeRecord* mParentTreeNodeBeforeAddedToTree = nullptr;
    std::vector<std::unique_ptr<TZelTreeRecord>> mChildNodes;
    // Records made by NewChild, owned here until they place themselves.
    std::vector<std::unique_ptr<TZelTreeRecord>> mPendingNewChildren;
    bool mChildrenFetched = false;
    bool mHasChildrenFlag = false;
    QString mText;
    bool mEditingNew = false;
    bool mLastSaveResult = false;
    TZelAutoEditPtr mCurrentAutoEdit;
    // Set while EditNonModal opens a copy's window: the window's edit takes it over.
    std::shared_ptr<TZelTreeRecord> mKeepWithEditWindow;
};
