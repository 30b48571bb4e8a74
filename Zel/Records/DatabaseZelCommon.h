#pragma once
// The common records of the product database: companion rows, users and
// groups, login rows, recalculation flags, journal notes, registry keys and
// values. Accounts and blobs have modules of their own.
#include "Zel/Records/ZelItem.h"
#include "Zel/Records/ZelRecordProcedure.h"

// The built-in group every new user joins (not drawn from the group counter).
constexpr int ZelStandardGroupID = -1000001;

// The companion row of a secured record.
class TZelObject : public TZelItem {
    ZEL_ITEM_CLASS(TZelObject, Own)
public:
    std::int32_t TableTypeCode = noValue;
    std::int32_t TableCode = noValue;
    std::int32_t TableSubCode = noValue;
    std::int32_t OwnerUserID = noValue;
    std::int32_t ACLNodeCode = noValue;
    std::int32_t ExternalTableCode = noValue;
    std::int32_t ExternalTableSubCode = noValue;
    QString Description;
    QDateTime CreateDate;
    std::int32_t CreateUserID = noValue;
    QDateTime ModifyDate;
    std::int32_t ModifyUserID = noValue;
    QDateTime ReportDate;
    std::int32_t ReportUserID = noValue;
    QString Comment;
    std::int32_t AccountTypeGroupCode = noValue;
    std::int32_t OldTableTypeCode = noValue;
    std::int32_t OldTableCode = noValue;

    QString GetAllKeysSQL() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
};

class TZelUser : public TZelItem {
    ZEL_ITEM_CLASS(TZelUser, KeyCounter)
public:
    std::int32_t ZelUserID = noValue;
    QString LoginName;
    QString FirstName;
    QString LastName;
    QString Position;
    QString Department;
    std::int32_t HomeNodeCode = noValue;
    bool DisableLogin = false;
    std::int32_t PasswordType = noValue;
    QString Password;
    std::int32_t OrganizationCode = noValue;
    bool Administrator = false;
    std::int32_t OldZelUserID = noValue;

    // Draws a user id, inserts the user and returns the id.
    int InsertNewUser();
    // InsertNewUser and the membership of groupID, all or nothing.
    int InsertNewUserInGroup(int groupID);
    // A new user in the built-in standard group.
    int InsertNewStandardUser();
    void ClearUser() { Clear(); }

    QString GetDisplayName() const override;
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextUserID"); }
};

class TZelGroup : public TZelItem {
    ZEL_ITEM_CLASS(TZelGroup, KeyCounter)
public:
    std::int32_t AGroupID = noValue;
    QString Name;
    std::int32_t OwnerUserID = noValue;
    QString AComment;
    std::int32_t OldAGroupID = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
    QString NextKeyProcedureName() const override { return QStringLiteral("GetNextGroupID"); }
};

// A user's membership of a group. Both columns are key: Update and Fetch do
// nothing; a move to another group goes through SaveKey and UpdateAll.
class TZelGroupUser : public TZelItem {
    ZEL_ITEM_CLASS(TZelGroupUser, Own)
public:
    std::int32_t AGroupID = noValue;
    std::int32_t AUserID = noValue;
    std::int32_t OldAGroupID = noValue;
    std::int32_t OldAUserID = noValue;

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
};

// Inserts the membership of userID in groupID.
void AddUserToGroup(int userID, int groupID);

class TZelLoggedInUser : public TZelItem {
    ZEL_ITEM_CLASS(TZelLoggedInUser, Own)
public:
    std::int32_t AUserID = noValue;
    QDateTime LogInDate;
    std::int32_t OldAUserID = noValue;

    QString GetAllKeysSQL() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// An installation-wide switch kept per recalculation type.
class TReCalculateLater : public TZelItem {
    ZEL_ITEM_CLASS(TReCalculateLater, Own)
public:
    std::int32_t ReCalculationTypeCode = noValue;
    bool Later = false;
    std::int32_t OldReCalculationTypeCode = noValue;

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// Sets the switch of a recalculation type and returns its former value.
bool SetReCalculateLater(int reCalculationTypeCode, bool later);
// The switch of a recalculation type; false without a row.
bool GetReCalculateLater(int reCalculationTypeCode);

// The approval rules of incoming readings, shared by every installation.
constexpr int rcNeedApproval = 5;            // every reading is approved before delivery
constexpr int rcNeedApprovalWithLevel = 11;  // readings deviating more than the level are approved
constexpr int rcApprovalLevel = 12;          // the level in percent, kept in Later
// The deviation level in percent; -1 without a row.
int GetApprovalLevel();
// Replaces the level (-1 too) in one transaction; throws
// "SetApprovalLevel misslyckades" when the database refuses.
void SetApprovalLevel(int level);

// A journal note ("Kommentar") on any row of any table.
class TZelJournal : public TZelItem {
    ZEL_ITEM_CLASS(TZelJournal, KeyCounter)
public:
    std::int32_t ZelJournalCode = noValue;
    std::int32_t TableTypeCode = noValue;
    std::int32_t TableCode = noValue;
    std::int32_t TableSubCode = noValue;
    std::int32_t OwnerUserID = noValue;
    std::int32_t ACLNodeCode = noValue;
    QString Subject;
    QString Name;
    std::int32_t ZelBlobCode = noValue;
    QDateTime CreateDate;
    std::int32_t CreateUserID = noValue;
    QDateTime ModifyDate;
    std::int32_t ModifyUserID = noValue;
    std::int32_t OldZelJournalCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

class TZelRegistryKey : public TZelItem {
    ZEL_ITEM_CLASS(TZelRegistryKey, KeyCounter)
public:
    std::int32_t ZelRegistryKeyCode = noValue;
    QString Name;
    std::int32_t ParentZelRegistryKeyCode = noValue;
    std::int32_t OldZelRegistryKeyCode = noValue;

    QString GetDisplayName() const override { return Name; }
    TZelItemCaptions Captions() const override;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// A typed value under a registry key, keyed by key code and name.
template <class TValue>
class TZelRegistryValue : public TZelItem {
public:
    std::int32_t ZelRegistryKeyCode = noValue;
    QString Name;
    TValue Value{};
    std::int32_t OldZelRegistryKeyCode = noValue;
    QString OldName;

    QString GetDisplayName() const override { return Name; }

protected:
    void DescribeColumns(TZelColumns& c) override {
        c.Key("ZelRegistryKeyCode", ZelRegistryKeyCode, &OldZelRegistryKeyCode).Key("Name", Name, &OldName).Add("Value", Value);
    }
};

class TZelRegistryValueString : public TZelRegistryValue<QString> {
    ZEL_ITEM_CLASS(TZelRegistryValueString, Own)
public:
    TZelItemCaptions Captions() const override;
};

class TZelRegistryValueInteger : public TZelRegistryValue<std::int32_t> {
    ZEL_ITEM_CLASS(TZelRegistryValueInteger, Own)
public:
    TZelItemCaptions Captions() const override;
};

class TZelRegistryValueDouble : public TZelRegistryValue<double> {
    ZEL_ITEM_CLASS(TZelRegistryValueDouble, Own)
public:
    TZelItemCaptions Captions() const override;
};

// Every user: the ZelUser columns in table order.
class TGetZelUsers : public TZelRowProcedure {
public:
    void Execute() override { Open(QStringLiteral("GetZelUsers")); }
};

// Every group: the ZelGroup columns in table order.
class TGetZelGroups : public TZelRowProcedure {
public:
    void Execute() override { Open(QStringLiteral("GetZelGroups")); }
};
