#pragma once
// The base of every persistent record: one object mirrors one row of one
// table. A record class describes its columns (DescribeColumns) and its
// class facts (TZelItemClass); the base builds the standard procedure calls
// (Insert/Update/UpdateAll/Delete/Fetch/Exists, key counter, locks), the list
// statements and the row reader from them. Failed calls throw EZelError with
// "<procedure> misslyckades".
#include "Zel/Records/ZelItemClass.h"
#include "Zel/Records/ZelItemColumns.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

class TZelQuery;
class TAttributeValue;

enum TZelItemChangedStatus { StatusNoChange, StatusChanged, StatusNew, StatusDeleted, StatusNewDeleted };

// Caption, plural, new, edit and delete texts of a class (hints equal captions).
struct TZelItemCaptions {
    QString Caption = QStringLiteral("Objekt");
    QString Plural = QStringLiteral("Objekt");
    QString New = QStringLiteral("Nytt objekt");
    QString Edit = QStringLiteral("Ändra objekt");
    QString Delete = QStringLiteral("Ta bort objekt");
};

class TZelItem {
public:
    virtual ~TZelItem();
    TZelItem(const TZelItem&) = delete;
    TZelItem& operator=(const TZelItem&) = delete;

    virtual const TZelItemClass& ItemClass() const = 0;

    // --- Class flags (ConfigureItem) and companion-row values.
    bool HasZelObject() const { return mHasZelObject; }
    bool HasSecurity() const { return mHasSecurity; }
    int TableTypeCode() const { return mTableTypeCode; }
    int ZelObjectTableSubCode() const { return mZelObjectTableSubCode; }
    void SetZelObjectTableSubCode(int value) { mZelObjectTableSubCode = value; }
    bool HasZelJournal() const { return mHasZelJournal; }
    int ZelJournalCount() const { return mZelJournalCount; }
    void SetZelJournalCount(int value) { mZelJournalCount = value; }
    TZelItemChangedStatus ZelItemChangedStatus() const { return mZelItemChangedStatus; }
    void SetZelItemChangedStatus(TZelItemChangedStatus value) { mZelItemChangedStatus = value; }
    int CachedOwnerUserID() const { return mOwnerUserID; }
    int CachedACLNodeCode() const { return mACLNodeCode; }
    int CachedZelAccountTypeGroupCode() const { return mZelAccountTypeGroupCode; }

    // --- Reading rows.
    virtual void FetchFromPrimaryKeysQuery(TZelQuery& query);
    virtual void FetchFromQuery(TZelQuery& query);
    // Reads only the columns, in table order, from consecutive fields from
    // firstField on: what Fetch fills, for statements that join several
    // tables into one row.
    void FetchColumnsFromQuery(TZelQuery& query, int firstField);
    // The columns in table order behind the alias: "k.A,k.B".
    QString ColumnSelectList(const QString& alias) const;

    // --- Captions and names.
    virtual TZelItemCaptions Captions() const { return {}; }
    QString GetCaption() const { return Captions().Caption; }
    QString GetCaptionPlural() const { return Captions().Plural; }
    QString GetNewCaption() const { return Captions().New; }
    QString GetNewHint() const { return Captions().New; }
    QString GetEditCaption() const { return Captions().Edit; }
    QString GetEditHint() const { return Captions().Edit; }
    QString GetDeleteCaption() const { return Captions().Delete; }
    QString GetDeleteHint() const { return Captions().Delete; }
    QString GetPrintCaption() const { return QStringLiteral("Skriv ut"); }
    QString GetPrintHint() const { return QStringLiteral("Skriv ut"); }
    QString GetPreviewCaption() const { return QStringLiteral("Förhandsgranska"); }
    QString GetPreviewHint() const { return QStringLiteral("Förhandsgranska"); }
    QString GetExportCaption() const { return QStringLiteral("Exportera"); }
    QString GetExportHint() const { return QStringLiteral("Exportera"); }
    QString GetImportCaption() const { return QStringLiteral("Importera"); }
    QString GetImportHint() const { return QStringLiteral("Importera"); }
    QString GetPropertiesCaption() const { return QStringLiteral("Egenskaper"); }
    QString GetPropertiesHint() const { return QStringLiteral("Egenskaper"); }
    virtual QString GetDisplayName() const;
    QString GetTableName() const { return ItemClass().TableName(); }

    // --- Keys, locks and deletion checks.
    // Draws key part 0 from the table's key counter. False (nothing changed)
    // when the counter could not be read.
    virtual bool GetNextPrimaryKey();
    // GetNextPrimaryKey for work that cannot go on without a key: throws
    // "<key procedure> misslyckades" rather than write under an old key.
    void RequireNextPrimaryKey();
    // A lock call cut off with the connection leaves the lock to be released
    // once it is open again (ZelLocksLeftBehind.h); such a release counts as done.
    virtual bool GetLock();
    virtual bool ReleaseLock();
    virtual bool OKToDelete();

    // --- Companion row (ZelObject) with its access-control node.
    virtual void InsertNewZelObject(int inheritFromACLNodeCode, int zelAccountTypeGroupCode);
    virtual void UpdateCurrentZelObject();
    virtual void DeleteCurrentZelObject();
    // Inserts the record with its account-type group, companion row and
    // access-control node in one transaction.
    void InsertComplete(int inheritFromACLNodeCode, const QString& accountTypeGroupName);
    // Deletes the record with its account-type group row, companion row,
    // access-control node and attribute values in one transaction. Locks and
    // OKToDelete are the caller's.
    void DeleteComplete();
    void GetOwnerAndACLNodeAndAccountTypeGroup(int& ownerUserID, int& aclNodeCode, int& accountTypeGroupCode);
    int GetACLNodeCode();
    int GetZelAccountTypeGroupCode();
    int GetOwnerUserID();
    void FetchTableSubCode();

    // --- The standard procedure family.
    virtual void Clear();
    virtual void Insert();
    virtual void Update();
    virtual void UpdateAll();
    virtual void Delete();
    virtual void Fetch();
    virtual bool Exists();
    virtual void SaveKey();

    virtual QDateTime GetStartDate() const;
    virtual QDateTime GetStopDate() const;
    virtual void SetStartDate(const QDateTime&) {}
    virtual void SetStopDate(const QDateTime&) {}

    virtual int GetNumberOfKeyParts() const;
    virtual TZelFieldType GetPrimaryKeyPartType(int primaryKeyPart) const;
    virtual QString GetPrimaryKeyPartName(int primaryKeyPart) const;
    virtual int GetPrimaryKeyPartAsInteger(int primaryKeyPart) const;
    virtual QString GetPrimaryKeyPartAsString(int primaryKeyPart) const;
    virtual QDateTime GetPrimaryKeyPartAsDateTime(int primaryKeyPart) const;
    virtual bool GetPrimaryKeyPartAsBoolean(int primaryKeyPart) const;
    virtual void SetPrimaryKeyPart(int primaryKeyPart, int value);
    virtual void SetPrimaryKeyPart(int primaryKeyPart, const QString& value);
    virtual void SetPrimaryKeyPart(int primaryKeyPart, const QDateTime& value);
    virtual void SetPrimaryKeyPart(int primaryKeyPart, bool value);
    // The text a keyed list files the record under: key part 0 as decimal
    // text, and every further key part after a "|" so no row is lost.
    QString ListKey() const;

    // --- List statements: alias k, ending in "where 1=1" (plus the companion join).
    virtual QString GetAllKeysSQL() const;
    virtual QString GetAllValuesSQL() const;
    virtual QString GetOKToDeleteSQL() const { return QString(); }

    // --- Attributes.
    void AllocateAttributeValues();
    void FreeAttributeValues();
    void LoadAttributeValues();
    // Both stop at the first failed statement with "SaveAttributeValues
    // misslyckades" / "DeleteAttributeValues misslyckades".
    void SaveAttributeValues();
    void DeleteAttributeValues();
    void AddNewAttributeValue(int attributeCode, std::unique_ptr<TAttributeValue> attributeValue);
    void AddNewAttributeValue(const QString& attributeName, std::unique_ptr<TAttributeValue> attributeValue);
    TAttributeValue* GetAttributeValue(const QString& attributeName) const;
    QString GetAttributeValueAsString(const QString& attributeName) const;
    int GetAttributeValueAsInteger(const QString& attributeName) const;
    double GetAttributeValueAsFloat(const QString& attributeName) const;
    QDateTime GetAttributeValueAsDate(const QString& attributeName) const;
    bool GetAttributeValueAsBoolean(const QString& attributeName) const;
    void SetAttributeValueAsString(const QString& attributeName, const QString& newValue);
    void SetAttributeValueAsInteger(const QString& attributeName, int newValue);
    void SetAttributeValueAsFloat(const QString& attributeName, double newValue);
    void SetAttributeValueAsDate(const QString& attributeName, const QDateTime& newValue);
    void SetAttributeValueAsBoolean(const QString& attributeName, bool newValue);
    bool HasAttributeValues() const { return mAttributeValues != nullptr; }
    const std::map<QString, std::unique_ptr<TAttributeValue>>* AttributeValues() const {
        return mAttributeValues.get();
    }

    // Runs Clear and ConfigureItem: what creating a record through its class
    // does. A class with a key counter starts with its table type code.
    void Initialize();

protected:
    TZelItem();
    // The columns in table order, bound to this instance's members. Described
    // once per class, on its first record: it must bind the same members in every record.
    virtual void DescribeColumns(TZelColumns& columns) { (void)columns; }
    virtual void ConfigureItem() { mHasZelObject = false; }
    // Which of the standard procedures the table has.
    virtual bool HasFetchProcedure() const { return Columns().HasNonKeys(); }
    virtual bool HasUpdateProcedure() const { return Columns().HasNonKeys(); }
    // Procedure names where a table departs from <verb><Table>.
    virtual QString NextKeyProcedureName() const {
        return QStringLiteral("GetNext") + GetTableName() + QStringLiteral("Code");
    }
    virtual QString LockProcedureName() const {
        return QStringLiteral("Get") + GetTableName() + QStringLiteral("Lock");
    }
    virtual QString ReleaseLockProcedureName() const {
        return QStringLiteral("Release") + GetTableName() + QStringLiteral("Lock");
    }
    // Whether GetLock/ReleaseLock call the table's lock procedures.
    virtual bool HasLockProcedures() const { return ItemClass().HasKeyCounter(); }
    // The condition that replaces "1=1" in the list statements (the rights filter).
    virtual QString ListCondition() const { return QStringLiteral("1=1"); }

    const TZelColumns& Columns() const;
    // Calls a procedure and throws "<name> misslyckades" when it fails.
    void callOrThrow(const QString& name, TZelDatabaseParamArray& params) const;

    bool mHasZelObject = false;
    bool mHasSecurity = false;
    int mTableTypeCode = -1;
    int mZelObjectTableSubCode = 0;
    bool mHasZelJournal = false;
    int mZelJournalCount = 0;
    int mOwnerUserID = 0;
    int mACLNodeCode = 0;
    int mZelAccountTypeGroupCode = 0;
    TZelItemChangedStatus mZelItemChangedStatus = StatusNoChange;

private:
    const TZelColumn* keyColumn(int part) const;
    QString keySelectList() const;
    TAttributeValue* attributeOfKind(const QString& attributeName, const QString& suffix) const;
    template <class V, class T>
    void setAttribute(const QString& attributeName, const T& newValue);

    // The class's shared description (made on first use).
    mutable const TZelColumns* mColumns = nullptr;
    std::unique_ptr<std::map<QString, std::unique_ptr<TAttributeValue>>> mAttributeValues;
};

// Declares the class reference of a record class:
//   class TZelRoute : public TZelItem { ZEL_ITEM_CLASS(TZelRoute, KeyCounter) ... };
//   class TZelRouteItem : public TZelItem { ZEL_ITEM_CLASS(TZelRouteItem, Own) ... };
// keySource is a TZelKeySource; the table type code comes from the registry.
// A class that maps another class's table names it:
//   class TZelItemCompany : public TZelItemOrganization {
//       ZEL_ITEM_CLASS_OF_TABLE(TZelItemCompany, KeyCounter, "Organization") ... };
#define ZEL_ITEM_CLASS(ClassName, keySource) ZEL_ITEM_CLASS_OF_TABLE(ClassName, keySource, "")
#define ZEL_ITEM_CLASS_OF_TABLE(ClassName, keySource, tableName)                                     \
public:                                                                                              \
    static const TZelItemClass& Class() {                                                            \
        static const TZelItemClass itemClass(                                                        \
            QStringLiteral(#ClassName), TZelKeySource::keySource,                                    \
            []() { return std::unique_ptr<TZelItem>(new ClassName()); }, QStringLiteral(tableName)); \
        return itemClass;                                                                            \
    }                                                                                                \
    const TZelItemClass& ItemClass() const override { return Class(); }                              \
    static std::unique_ptr<ClassName> New() {                                                        \
        return std::unique_ptr<ClassName>(static_cast<ClassName*>(Class().Create().release()));      \
    }                                                                                                \
                                                                                                     \
private:
