// The commands of a node with their enable rules, and the new, edit and
// delete protocol around the item's record lock.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/TreeRecord/ZelEditAlternatives.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {
// Used only by cancelQuietly to warn when the lock could not be released after a failed edit.
Q_LOGGING_CATEGORY(lcTreeRecord, "lokra.treerecord")

const QString kNotImplemented = QStringLiteral("Denna funktion är ännu inte implementerad");
}  // namespace

// --- Enable rules ------------------------------------------------------------------------------------

TZelCommandState TZelTreeRecord::NewChildEnable(int index) {
    // Every index needs write rights on this node: a child is written under it.
    if (index < 0 || !HasWriteRights()) return {};
    // Index 0 is the default new command; mNewChildDefault chooses its source, and each case is
    // disabled when that source is absent.
    if (index == 0) {
        switch (mNewChildDefault) {
        case TNewChildDefault::None: return {};
        case TNewChildDefault::PeriodGrouperChild:
            return mPeriodGrouperChildClass ? newChildDefaultOf(*mPeriodGrouperChildClass) : TZelCommandState{};
        case TNewChildDefault::OwnItem:
            return mZelItem ? TZelCommandState{true, mZelItem->GetNewCaption(), mZelItem->GetNewHint()}
                            : TZelCommandState{};
        case TNewChildDefault::FirstChildClass:
            return mChildClasses.empty() ? TZelCommandState{} : newChildDefaultOf(*mChildClasses.front());
        }
    }
    // Other indices map straight into mChildClasses: with three child classes, index 2 gives
    // mChildClasses[2] and index 3 is disabled.
    if (index >= static_cast<int>(mChildClasses.size())) return {};
    return newChildDefaultOf(*mChildClasses[static_cast<std::size_t>(index)]);
}

// Index 0 follows EditEnable; a higher index needs write rights and a frame class registered under
// that index in mFrameZelEditClasses. The caption is always the same.
TZelCommandState TZelTreeRecord::EditViewEnable(int index) {
    TZelCommandState state{true, QStringLiteral("Ändra"), QStringLiteral("Ändra")};
    if (index == 0) state.Enabled = EditEnable().Enabled;
    else state.Enabled = index > 0 && HasWriteRights() && mFrameZelEditClasses.count(index) > 0;
    return state;
}

// Without an item the state stays default, so the command is disabled; otherwise write rights
// decide and the item supplies the caption and hint.
TZelCommandState TZelTreeRecord::EditEnable() {
    if (!mZelItem) return {};
    return {HasWriteRights(), mZelItem->GetEditCaption(), mZelItem->GetEditHint()};
}

TZelCommandState TZelTreeRecord::DeleteEnable() {
    if (!mZelItem) return {};
    return {HasWriteRights(), mZelItem->GetDeleteCaption(), mZelItem->GetDeleteHint()};
}

// Enabled by the same report-kind count that PrintOrPreview checks before calling the print hook.
TZelCommandState TZelTreeRecord::PrintEnable() {
    return {mZelReportKindMapper.Count() > 0, QStringLiteral("Skriv ut"), QStringLiteral("Skriv ut")};
}

TZelCommandState TZelTreeRecord::PreviewEnable() {
    return {mZelReportKindMapper.Count() > 0, QStringLiteral("Förhandsgranska"), QStringLiteral("Förhandsgranska")};
}

TZelCommandState TZelTreeRecord::DefaultEditSecurity() {
    return {false, QStringLiteral("&Rättigheter"), QStringLiteral("Ändrar läs- och skrivrättigheter för detta objekt")};
}

TZelCommandState TZelTreeRecord::EditSecurityEnable() {
    TZelCommandState state = DefaultEditSecurity();
    // -1 means the ACL node or owner is unknown; EditSecurity refuses on the same two values.
    state.Enabled = !mNoSecurity && GetACLNodeCode() != -1 && GetOwnerUserID() != -1;
    return state;
}

// --- Commands ---------------------------------------------------------------------------------------

void TZelTreeRecord::showLastError() const {
    // A hook that fails without setting mLastErrorMessage fails silently.
    if (!mLastErrorMessage.isEmpty()) ShowMessageDialog(mLastErrorMessage);
}

// Index in range picks mChildClasses[index]; index 0 with no child classes falls back to
// mPeriodGrouperChildClass unless that is disabled. Whatever class is picked,
// NewChildEnable(index) must also allow it.
bool TZelTreeRecord::NewChild(int index) {
    const TZelTreeRecordClass* childClass = nullptr;
    if (index >= 0 && index < static_cast<int>(mChildClasses.size()))
        childClass = mChildClasses[static_cast<std::size_t>(index)];
    else if (index == 0 && mChildClasses.empty() && !mPeriodGrouperDisableNewChild)
        childClass = mPeriodGrouperChildClass;
    if (!childClass || !NewChildEnable(index).Enabled) return false;

    // Created with this as parent, so its configuration can read the node it will go under before
    // it is placed.
    std::unique_ptr<TZelTreeRecord> child = childClass->Create(this);
    TZelTreeRecord* created = child.get();
    mPendingNewChildren.push_back(std::move(child));
    // Held here until the new record places itself (PostNew's completion);
    // freed when it did not.
    const auto dropUnplaced = [this, created] {
        // Matches by pointer identity, so only this call's record is removed.
        std::erase_if(mPendingNewChildren, [created](const auto& pending) { return pending.get() == created; });
    };
    bool result = false;
    try {
        // Modal: the child's own New runs the whole lock, form and save protocol.
        result = created->New(false);
    } catch (...) {
        // The pending entry is dropped on both paths, so an exception never leaves it behind.
        dropUnplaced();
        throw;
    }
    dropUnplaced();
    return result;
}

// PreNew takes a new primary key and then the lock; on any failure the message set by the hooks is
// shown and no form opens.
bool TZelTreeRecord::New(bool nonModal, TPostNonModalMethod extraPostNonModalMethod) {
    if (!InitNewOrEdit(true) || !PreNew()) {
        showLastError();
        return false;
    }
    return runEdit(true, nonModal, std::move(extraPostNonModalMethod));
}

bool TZelTreeRecord::Edit(bool nonModal, TPostNonModalMethod extraPostNonModalMethod) {
    if (!InitNewOrEdit(false) || !PreEdit()) {
        showLastError();
        return false;
    }
    return runEdit(false, nonModal, std::move(extraPostNonModalMethod));
}

// Modal: ShowEdit returns only after OK or Cancel, and the result comes from mLastSaveResult, set
// by the form's SaveMethod. Non-modal: this returns false at once, and the outcome arrives later
// through PostNonModalNew or PostNonModalEdit.
bool TZelTreeRecord::runEdit(bool isNew, bool nonModal, TPostNonModalMethod extraPostNonModalMethod) {
    bool saved = false;
    try {
        if (nonModal) {
            Methods().ExtraPostNonModal = std::move(extraPostNonModalMethod);
            const auto complete = [this, isNew] { isNew ? PostNonModalNew() : PostNonModalEdit(); };
            // Once shown, the form saves or cancels through its parameter object.
            if (!ShowEdit(true, complete)) cancelNewOrEdit(isNew, false);
            return false;
        }
        saved = ShowEdit(false, {});
    } catch (...) {
        // Releases the lock before the exception leaves, so a thrown form does not leave the
        // record locked.
        cancelQuietly(isNew);
        throw;
    }
    if (!saved) {
        // A touched record holds values from a failed save; cancelNewOrEdit fetches it again.
        cancelNewOrEdit(isNew, mCurrentAutoEdit && mCurrentAutoEdit->RecordTouched());
        return false;
    }
    // Read before placing, since the record may be freed by AddSelfToNode.
    const bool result = mLastSaveResult;
    FinishNewOrEdit(isNew);
    if (isNew) {
        // Placing may free a record the user may not read: nothing of this
        // record is touched afterwards.
        TPostNonModalMethod extra = std::move(extraPostNonModalMethod);
        AddSelfToNode(ParentTreeNode());
        if (extra) extra();
    } else if (extraPostNonModalMethod) {
        extraPostNonModalMethod();
    }
    return result;
}

// Runs the same completion as the modal path. The extra method is moved out of mMethods before
// placing, because placing may free this record and its methods.
void TZelTreeRecord::PostNonModalNew() {
    FinishNewOrEdit(true);
    TPostNonModalMethod extra = mMethods ? std::move(mMethods->ExtraPostNonModal) : TPostNonModalMethod();
    AddSelfToNode(ParentTreeNode());
    if (extra) extra();
}

void TZelTreeRecord::PostNonModalEdit() {
    FinishNewOrEdit(false);
    if (mMethods && mMethods->ExtraPostNonModal) mMethods->ExtraPostNonModal();
}

// The fetch runs on the record's connection, which is closed before ReleaseLock opens its own.
// Order: restore values, release the lock, then clear the edit info.
void TZelTreeRecord::cancelNewOrEdit(bool isNew, bool recordTouched) {
    {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        // The values of a save that failed are not the record's: read it again.
        if (recordTouched && !isNew && mZelItem) mZelItem->Fetch();
    }
    ReleaseLock();
    FinishNewOrEdit(isNew);
}

// Catches only std::exception; because the method is noexcept, anything else thrown inside calls
// std::terminate.
void TZelTreeRecord::cancelQuietly(bool isNew) noexcept {
    try {
        cancelNewOrEdit(isNew, false);
    } catch (const std::exception& e) {
        qCWarning(lcTreeRecord) << "Lock not released after a failed edit:" << e.what();
    }
}

bool TZelTreeRecord::EditView(int index, bool nonModal) {
    // Index 0 always edits modally, whatever nonModal says.
    if (index == 0) return Edit(false);
    if (!PreEditView(index)) {
        showLastError();
        return false;
    }
    try {
        // Views above 0 hold only the lock here; PostEditView releases it after the frame returns.
        ShowEditView(index, nonModal);
    } catch (...) {
        cancelQuietly(false);
        throw;
    }
    return PostEditView(index);
}

// PreDelete checks deletability and takes the lock. The delete then runs inside a transaction on
// the record's connection and commits under the caption "Ta bort". If anything throws, the lock is
// released and the exception passes on.
bool TZelTreeRecord::Delete() {
    if (!PreDelete()) {
        showLastError();
        return false;
    }
    bool result = false;
    try {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        TZelTransaction transaction;
        result = PostDelete();
        transaction.CommitOrThrow(QStringLiteral("Ta bort"));
    } catch (...) {
        cancelQuietly(false);
        throw;
    }
    return result;
}

bool TZelTreeRecord::PrintOrPreview(bool preview) {
    // Without report kinds the user sees a message instead of the hook's error.
    if (mZelReportKindMapper.Count() == 0) {
        ShowMessageDialog(kNotImplemented);
        return false;
    }
    const TZelTreeRecordPrintMethod& method = ZelTreeRecordHooks().PrintOrPreview;
    if (!method) throw EZelInternalError(QStringLiteral("Internt fel: mPrintOrPreviewMethod är Nil i TZelTreeRecord"));
    return method(*this, preview);
}

bool TZelTreeRecord::FileUser(int index) {
    // Forwards only when the last edit frame still exists and implements IZelFileUserFrame;
    // otherwise false.
    auto* frame = dynamic_cast<IZelFileUserFrame*>(mLastFrameZelEdit.data());
    return frame ? frame->FileUser(index) : false;
}

bool TZelTreeRecord::EditSecurity() {
    const int owner = GetOwnerUserID();
    const int node = GetACLNodeCode();
    if (owner == -1 || node == -1) return false;
    const TZelEditSecurityMethod& method = ZelTreeRecordHooks().EditSecurity;
    // An unset rights hook makes the command return false.
    return method ? method(node, owner, EditSecurityAsReadOnly(owner)) : false;
}

// Read-only unless the user is an administrator or the owner. Example: owner 7, user 7 gives
// false; owner 7, non-admin user 9 gives true. An unknown owner (-1) gives true even for
// administrators.
bool TZelTreeRecord::EditSecurityAsReadOnly(int ownerUserID) const {
    if (ownerUserID == -1) return true;
    if (UserInfo().Administrator()) return false;
    return ownerUserID != CurrentUserID();
}

// Refuses every drop by default, leaving the message for the caller to show.
bool TZelTreeRecord::DragDrop(TZelTreeRecord& sourceZelTreeRecord) {
    (void)sourceZelTreeRecord;
    mLastErrorMessage = QStringLiteral("Du kan inte släppa ett sådant objekt här!");
    return false;
}

bool TZelTreeRecord::DragDropObject(QObject* source) {
    (void)source;
    mLastErrorMessage = QStringLiteral("Du kan inte släppa ett sådant objekt här!");
    return false;
}

bool TZelTreeRecord::OKToDelete() {
    if (!mOKToDeleteIgnoreChildren) {
        // Expand loads the children so they can be checked.
        Expand();
        // Fixed sub-nodes do not block deletion; any other child does.
        for (const auto& child : mChildNodes) {
            const bool fixed = std::any_of(
                mChildClassesSingleton.begin(), mChildClassesSingleton.end(),
                [&child](const TZelTreeRecordClass* singleton) { return *singleton == child->TreeRecordClass(); });
            if (!fixed) return false;
        }
    }
    // Without an item, only the child rule applies.
    if (!mZelItem) return true;
    {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        if (!mZelItem->OKToDelete()) return false;
    }
    // Checks run in order, and the first refusal supplies the message. An exception from a check
    // becomes a message, preferring EZelError's own text over what(); exceptions not derived from
    // std::exception propagate.
    for (const TOKToDeleteCheck& check : mOKToDeleteChecks) {
        try {
            if (!check.OKToDelete(*mZelItem)) {
                mLastErrorMessage = check.ErrorMessage(*mZelItem);
                return false;
            }
        } catch (const std::exception& e) {
            const auto* zelError = dynamic_cast<const EZelError*>(&e);
            mLastErrorMessage = QStringLiteral("Internt fel (exception när en OKToDeleteCheck anropades):") +
                                (zelError ? zelError->Message() : QString::fromUtf8(e.what()));
            return false;
        }
    }
    return true;
}

// --- Protocol hooks ---------------------------------------------------------------------------------

bool TZelTreeRecord::InitNewOrEdit(bool isNew) {
    // mEditingNew is read later by the form's Save and Cancel methods to pick PostNew/PostEdit and
    // the cancel path.
    mLastErrorMessage.clear();
    if (!mKeepEditInfoObject) mEditInfoObject.reset();
    mEditingNew = isNew;
    return true;
}

void TZelTreeRecord::FinishNewOrEdit(bool isNew) {
    (void)isNew;
    if (!mKeepEditInfoObject) mEditInfoObject.reset();
}

bool TZelTreeRecord::GetNextPrimaryKey() {
    if (!mZelItem) return true;
    TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
    // A new record must never be written under the key it had before.
    mZelItem->RequireNextPrimaryKey();
    return true;
}

// On refusal the message names the lock holder when it can be found.
bool TZelTreeRecord::GetLock() {
    if (!mZelItem) return true;
    bool locked;
    {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        locked = mZelItem->GetLock();
    }
    if (!locked) mLastErrorMessage = lockHolderText();
    return locked;
}

// Needs mZelItem, which GetLock has already checked. The holder is looked up only for tables with
// a key counter; otherwise it stays -1 and the text names no one.
QString TZelTreeRecord::lockHolderText() const {
    int holder = -1;
    if (mZelItem->ItemClass().HasKeyCounter()) {
        TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
        holder = GetSQLIntegerFormat(QStringLiteral("select UserID from ZelLock where TableTypeCode=%d and "
                                                    "TableCode=%d and LockSubCode=0"),
                                     mZelItem->TableTypeCode(), mZelItem->GetPrimaryKeyPartAsInteger(0));
    }
    if (holder == -1) return QStringLiteral("Objektet är låst av en annan användare och kan inte ändras just nu");
    return Format(QStringLiteral("Objektet är låst av %s och kan inte ändras just nu"),
                  UserInfo().GetUserWithID(holder));
}

bool TZelTreeRecord::ReleaseLock() {
    if (!mZelItem) return true;
    TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
    return mZelItem->ReleaseLock();
}

void TZelTreeRecord::PreChange() {
    if (mMethods && mMethods->PreChange) mMethods->PreChange();
}

// Runs after the write and its connection scope have ended.
void TZelTreeRecord::PostChange() {
    if (mMethods && mMethods->PostChange) mMethods->PostChange();
    // Pick lists over the written table show the change.
    if (mZelItem) InvalidateZelEditAlternativesOfTable(mZelItem->GetTableName());
}

// Takes the key before the lock; a failing key step never takes the lock.
bool TZelTreeRecord::PreNew() { return GetNextPrimaryKey() && PreEdit(); }

// Updates the item if it already exists, otherwise inserts it under the parent's ACL node. It then
// reads owner, ACL node and account group back into the fields that the security commands test.
// The lock is released even without an item.
bool TZelTreeRecord::PostNew() {
    if (mZelItem) {
        PreChange();
        {
            TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
            if (mZelItem->Exists()) mZelItem->Update();
            else mZelItem->InsertComplete(GetParentACLNodeCode(), QString());
            if (mZelItem->HasZelObject())
                mZelItem->GetOwnerAndACLNodeAndAccountTypeGroup(mOwnerUserID, mACLNodeCode, mZelAccountTypeGroupCode);
        }
        PostChange();
    }
    return ReleaseLock();
}

// The key is saved only after locking, so that UpdateAll in PostEdit can write a changed key.
bool TZelTreeRecord::PreEdit() {
    if (!GetLock()) return false;
    if (mEnableKeyEdit && mZelItem) mZelItem->SaveKey();
    return true;
}

// mDisablePostEditUpdate skips the write but still releases the lock and refreshes the node.
bool TZelTreeRecord::PostEdit() {
    if (mZelItem && !mDisablePostEditUpdate) {
        PreChange();
        {
            TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
            mZelItem->UpdateCurrentZelObject();
            if (mEnableKeyEdit) mZelItem->UpdateAll();
            else mZelItem->Update();
        }
        PostChange();
    }
    const bool released = ReleaseLock();
    if (HasNode()) RefreshTreeNode();
    return released;
}

// Views above 0 only lock and unlock, because their frames save their own rows.
bool TZelTreeRecord::PreEditView(int index) { return index > 0 ? GetLock() : PreEdit(); }
bool TZelTreeRecord::PostEditView(int index) { return index > 0 ? ReleaseLock() : PostEdit(); }

// The lock is taken only after deletion is allowed. A refusal without its own message gets the
// generic referenced-by-others text.
bool TZelTreeRecord::PreDelete() {
    mLastErrorMessage.clear();
    if (OKToDelete()) return GetLock();
    if (mLastErrorMessage.isEmpty())
        mLastErrorMessage = QStringLiteral(
            "Du kan inte ta bort detta objekt eftersom det refereras av andra objekt som måste tas bort först");
    return false;
}

bool TZelTreeRecord::PostDelete() {
    if (mZelItem) {
        PreChange();
        {
            TZelRecordConnection connection(mUsesAlternateDatabaseConnection);
            mZelItem->DeleteComplete();
        }
        PostChange();
    }
    return ReleaseLock();
}

// --- The edit form ----------------------------------------------------------------------------------

TZelAutoEditPtr TZelTreeRecord::makeAutoEdit(int viewIndex, bool nonModal, TPostNonModalMethod postNonModalMethod) {
    // View 0 wires Save to PostNew or PostEdit and Cancel to cancelNewOrEdit. Cancel reaches the
    // auto edit through a weak_ptr, so the object does not own itself through its own lambda.
    TZelAutoEditPtr autoEdit;
    if (viewIndex == 0) {
        autoEdit = std::make_shared<TZelAutoEditTreeRecord>(*this, 0, nonModal, std::move(postNonModalMethod));
        autoEdit->SaveMethod = [this] {
            mLastSaveResult = mEditingNew ? PostNew() : PostEdit();
            return mLastSaveResult;
        };
        std::weak_ptr<TZelAutoEdit> weak = autoEdit;
        autoEdit->CancelMethod = [this, weak] {
            const TZelAutoEditPtr self = weak.lock();
            cancelNewOrEdit(mEditingNew, self && self->RecordTouched());
        };
    } else {
        // The frames of further views save their own rows; the item stays.
        autoEdit = std::make_shared<TZelAutoEditTreeRecord>(
            *this, viewIndex, mMethods ? mMethods->PreChange : TZelMethod(),
            mMethods ? mMethods->PostChange : TZelMethod(), nonModal, std::move(postNonModalMethod));
    }
    // Ownership moves to the auto edit, so those objects live as long as the form keeps it; the
    // member is empty afterwards.
    if (nonModal) autoEdit->KeepAlive = std::move(mKeepWithEditWindow);
    return autoEdit;
}

bool TZelTreeRecord::ShowEdit(bool nonModal, TPostNonModalMethod postNonModalMethod) {
    const std::shared_ptr<IZelEditForm> form = ZelTreeRecordHooks().EditForm;
    if (mFrameZelEditClass.isEmpty() || !form) return false;
    // Kept so runEdit can ask RecordTouched after a modal cancel.
    mCurrentAutoEdit = makeAutoEdit(0, nonModal, std::move(postNonModalMethod));
    return form->AutoEdit(mFrameZelEditClass, mCurrentAutoEdit);
}

bool TZelTreeRecord::ShowEditView(int index, bool nonModal) {
    const QString frameClass = FrameZelEditClassOfView(index);
    const std::shared_ptr<IZelEditForm> form = ZelTreeRecordHooks().EditForm;
    if (frameClass.isEmpty() || !form) return false;
    return form->AutoEdit(frameClass, makeAutoEdit(index, nonModal, {}));
}
