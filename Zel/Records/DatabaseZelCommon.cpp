/*
 * Describes the columns, flags and captions of the shared records: the companion object row,
 * users, groups and their memberships, logged-in users, recalculation flags, journal entries, and
 * registry keys and values. Most classes call the base ConfigureItem and then turn on journaling.
 * Free functions build on these records. A new user is inserted and added to a group in one
 * transaction. Recalculation flags are read by Fetch and written by update-or-insert. The approval
 * level lives in the recalculation table under rcApprovalLevel and is replaced by a delete
 * followed by an insert.
 */
#include "Zel/Records/DatabaseZelCommon.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelErrors.h"

// --- TZelObject -------------------------------------------------------------------

void TZelObject::DescribeColumns(TZelColumns& c) {
    // The companion row is keyed by the pair TableTypeCode and TableCode, so the same TableCode
    // may occur under different table types. OwnerUserID and ACLNodeCode are the owner and node
    // that the rights checks read.
    c.Key("TableTypeCode", TableTypeCode, &OldTableTypeCode)
        .Key("TableCode", TableCode, &OldTableCode)
        .Add("TableSubCode", TableSubCode)
        .Add("OwnerUserID", OwnerUserID)
        .Add("ACLNodeCode", ACLNodeCode)
        .Add("ExternalTableCode", ExternalTableCode)
        .Add("ExternalTableSubCode", ExternalTableSubCode)
        .Add("Description", Description)
        .Add("CreateDate", CreateDate)
        .Add("CreateUserID", CreateUserID)
        .Add("ModifyDate", ModifyDate)
        .Add("ModifyUserID", ModifyUserID)
        .Add("ReportDate", ReportDate)
        .Add("ReportUserID", ReportUserID)
        .Add("Comment", Comment)
        .Add("AccountTypeGroupCode", AccountTypeGroupCode);
}

// The companion table is only ever read through its owner's list statement.
QString TZelObject::GetAllKeysSQL() const {
    return QStringLiteral("Internt fel: GetAllKeysSQL not implemented in TZelObject");
}

// --- Users and groups -----------------------------------------------------------------

void TZelUser::DescribeColumns(TZelColumns& c) {
    c.Key("ZelUserID", ZelUserID, &OldZelUserID)
        .Add("LoginName", LoginName)
        .Add("FirstName", FirstName)
        .Add("LastName", LastName)
        .Add("Position", Position)
        .Add("Department", Department)
        .Add("HomeNodeCode", HomeNodeCode)
        .Add("DisableLogin", DisableLogin)
        .Add("PasswordType", PasswordType)
        .Add("Password", Password)
        .Add("OrganizationCode", OrganizationCode)
        .Add("Administrator", Administrator);
}

void TZelUser::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

QString TZelUser::GetDisplayName() const {
    // Builds the login name followed by the full name in parentheses; for login "jdoe", first name
    // "John" and last name "Doe" this gives "jdoe (John Doe)".
    return LoginName + QStringLiteral(" (") + FirstName + u' ' + LastName + u')';
}

TZelItemCaptions TZelUser::Captions() const {
    return {QStringLiteral("Användare"), QStringLiteral("Användare"), QStringLiteral("Ny användare"),
            QStringLiteral("Ändra användare"), QStringLiteral("Ta bort användare")};
}

// RequireNextPrimaryKey fills ZelUserID before Insert, so the returned id is that of the row just
// written.
int TZelUser::InsertNewUser() {
    RequireNextPrimaryKey();
    Insert();
    return ZelUserID;
}

int TZelUser::InsertNewUserInGroup(int groupID) {
    // The user row and the membership are committed together; if InsertNewUser or AddUserToGroup
    // throws, CommitOrThrow is never reached.
    TZelTransaction transaction;
    const int userID = InsertNewUser();
    AddUserToGroup(userID, groupID);
    transaction.CommitOrThrow(QStringLiteral("InsertZelGroupUser"));
    return userID;
}

// The same as InsertNewUserInGroup called with ZelStandardGroupID.
int TZelUser::InsertNewStandardUser() { return InsertNewUserInGroup(ZelStandardGroupID); }

void TZelGroup::DescribeColumns(TZelColumns& c) {
    c.Key("AGroupID", AGroupID, &OldAGroupID).Add("Name", Name).Add("OwnerUserID", OwnerUserID).Add("AComment", AComment);
}

void TZelGroup::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelGroup::Captions() const {
    return {QStringLiteral("Grupp"), QStringLiteral("Grupper"), QStringLiteral("Ny grupp"), QStringLiteral("Ändra grupp"),
            QStringLiteral("Ta bort grupp")};
}

void TZelGroupUser::DescribeColumns(TZelColumns& c) {
    // Group and user together form the whole key; a membership row has no other column.
    c.Key("AGroupID", AGroupID, &OldAGroupID).Key("AUserID", AUserID, &OldAUserID);
}

TZelItemCaptions TZelGroupUser::Captions() const {
    return {QStringLiteral("Gruppanvändare"), QStringLiteral("Gruppanvändare"), QStringLiteral("Ny gruppanvändare"),
            QStringLiteral("Ändra gruppanvändare"), QStringLiteral("Ta bort gruppanvändare")};
}

// Inserts a single membership row and opens no transaction of its own, so the caller decides
// whether it commits together with other writes, as InsertNewUserInGroup does.
void AddUserToGroup(int userID, int groupID) {
    auto groupUser = TZelGroupUser::New();
    groupUser->AGroupID = groupID;
    groupUser->AUserID = userID;
    groupUser->Insert();
}

void TZelLoggedInUser::DescribeColumns(TZelColumns& c) {
    // Keyed by the user alone, so there is one row per logged-in user, holding the login time.
    c.Key("AUserID", AUserID, &OldAUserID).Add("LogInDate", LogInDate);
}

void TZelLoggedInUser::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

QString TZelLoggedInUser::GetAllKeysSQL() const {
    return QStringLiteral("Internt fel: GetAllKeysSQL not implemented in TZelLoggedInUser");
}

// --- Recalculation flags ----------------------------------------------------------------

void TReCalculateLater::DescribeColumns(TZelColumns& c) {
    c.Key("ReCalculationTypeCode", ReCalculationTypeCode, &OldReCalculationTypeCode).Add("Later", Later);
}

void TReCalculateLater::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TReCalculateLater::Captions() const {
    return {QStringLiteral("Senareomräkning"), QStringLiteral("Senareomräkningar"), QStringLiteral("Ny senareomräkning"),
            QStringLiteral("Ändra senareomräkning"), QStringLiteral("Ta bort senareomräkning")};
}

// Fetch and then Exists decide between Update and Insert, so the first call for a code creates its
// row. The value returned is Later as it was read before the change, which a caller can pass back
// later to restore the previous setting.
bool SetReCalculateLater(int reCalculationTypeCode, bool later) {
    auto flag = TReCalculateLater::New();
    flag->ReCalculationTypeCode = reCalculationTypeCode;
    flag->Fetch();
    const bool former = flag->Later;
    flag->Later = later;
    if (flag->Exists()) flag->Update();
    else flag->Insert();
    return former;
}

bool GetReCalculateLater(int reCalculationTypeCode) {
    auto flag = TReCalculateLater::New();
    flag->ReCalculationTypeCode = reCalculationTypeCode;
    flag->Fetch();
    return flag->Later;
}

// The approval level is stored in the Later column of the rcApprovalLevel row and is read here as
// an integer.
int GetApprovalLevel() {
    return GetSQLIntegerFormat(QStringLiteral("select Later from ReCalculateLater where ReCalculationTypeCode=%d"),
                               rcApprovalLevel);
}

void SetApprovalLevel(int level) {
    // The delete and the insert run in one transaction, which replaces the row whether or not it
    // existed. If either statement fails, the function throws before the commit. The insert gives
    // its values by position, so it depends on the table's column order being
    // ReCalculationTypeCode, then Later.
    TZelTransaction transaction;
    if (!ExecuteSQLFormat(QStringLiteral("delete from %s where %s=%d "), QStringLiteral("ReCalculateLater"),
                          QStringLiteral("ReCalculationTypeCode"), rcApprovalLevel) ||
        !ExecuteSQLFormat(QStringLiteral("insert into ReCalculateLater values (%d,%d)"), rcApprovalLevel, level))
        throw EZelError(QStringLiteral("SetApprovalLevel misslyckades"));
    transaction.CommitOrThrow(QStringLiteral("SetApprovalLevel"));
}

// --- Journal ----------------------------------------------------------------------------

void TZelJournal::DescribeColumns(TZelColumns& c) {
    // A journal entry carries the table type, code, sub-code, owner and node of the record it
    // belongs to, alongside its own key and its ZelBlobCode.
    c.Key("ZelJournalCode", ZelJournalCode, &OldZelJournalCode)
        .Add("TableTypeCode", TableTypeCode)
        .Add("TableCode", TableCode)
        .Add("TableSubCode", TableSubCode)
        .Add("OwnerUserID", OwnerUserID)
        .Add("ACLNodeCode", ACLNodeCode)
        .Add("Subject", Subject)
        .Add("Name", Name)
        .Add("ZelBlobCode", ZelBlobCode)
        .Add("CreateDate", CreateDate)
        .Add("CreateUserID", CreateUserID)
        .Add("ModifyDate", ModifyDate)
        .Add("ModifyUserID", ModifyUserID);
}

void TZelJournal::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelJournal::Captions() const {
    return {QStringLiteral("Kommentar"), QStringLiteral("Kommentarer"), QStringLiteral("Ny kommentar"),
            QStringLiteral("Ändra kommentar"), QStringLiteral("Ta bort kommentar")};
}

// --- Registry ---------------------------------------------------------------------------

void TZelRegistryKey::DescribeColumns(TZelColumns& c) {
    // Each registry key names its parent key through ParentZelRegistryKeyCode.
    c.Key("ZelRegistryKeyCode", ZelRegistryKeyCode, &OldZelRegistryKeyCode)
        .Add("Name", Name)
        .Add("ParentZelRegistryKeyCode", ParentZelRegistryKeyCode);
}

void TZelRegistryKey::ConfigureItem() {
    TZelItem::ConfigureItem();
    mHasZelJournal = true;
}

TZelItemCaptions TZelRegistryKey::Captions() const {
    return {QStringLiteral("Registernyckel"), QStringLiteral("Registernyckelar"), QStringLiteral("Ny registernyckel"),
            QStringLiteral("Ändra registernyckel"), QStringLiteral("Ta bort registernyckel")};
}

TZelItemCaptions TZelRegistryValueString::Captions() const {
    return {QStringLiteral("Registersträngvärde"), QStringLiteral("Registersträngvärden"),
            QStringLiteral("Nytt registersträngvärde"), QStringLiteral("Ändra registersträngvärde"),
            QStringLiteral("Ta bort registersträngvärde")};
}

TZelItemCaptions TZelRegistryValueInteger::Captions() const {
    return {QStringLiteral("Registerheltalsvärde"), QStringLiteral("Registerheltalsvärden"),
            QStringLiteral("Nytt registerheltalsvärde"), QStringLiteral("Ändra registerheltalsvärde"),
            QStringLiteral("Ta bort registerheltalsvärde")};
}

TZelItemCaptions TZelRegistryValueDouble::Captions() const {
    return {QStringLiteral("Registerflyttalsvärde"), QStringLiteral("Registerflyttalsvärden"),
            QStringLiteral("Nytt registerflyttalsvärde"), QStringLiteral("Ändra registerflyttalsvärde"),
            QStringLiteral("Ta bort registerflyttalsvärde")};
}
