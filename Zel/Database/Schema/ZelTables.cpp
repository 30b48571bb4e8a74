// The framework's tables: key counters, locks and versions, users and
// groups, attributes, the common structure (ZELCOMMON13 to ZELCOMMON20),
// routes, access control and accounts. Column order is the order the
// procedures and the positional inserts of the program rely on.
#include "Zel/Database/Schema/ZelSchemaCatalog.h"

namespace {
using T = TZelTableDefinition;

// Declares the tables behind key counters, locks and version info; none of them gets a standard
// procedure family.
void declareMachinery(TZelSchemaCatalog& c) {
    // Its columns are the ones the key-object and move-key-object directives insert into.
    c.Add(T("NextKeyValue")
              .Int("NextKeyObject").Key()
              .Int("NextKey").NotNull()
              .VarChar("TableName", 100)
              .VarChar("ColumnName", 100)
              .Procedures(0));
    // LockSession: the holder's session token (see GetZelLock).
    c.Add(T("ZelLock")
              .Int("TableTypeCode").Key()
              .Int("TableCode").Key()
              .Int("LockSubCode").Key()
              .Int("UserID").NotNull()
              .DateTime("LockDate")
              .Int("LockSession")
              .Index("ZelLockUserIDIndex", {"UserID"})
              .Procedures(0));
    // Only Fetch is requested, and it survives ProcedureSet because VersionInfo has non-key
    // columns.
    c.Add(T("VersionInfo")
              .Int("VersionCode").Key()
              .Int("VersionSubCode")
              .Int("Major")
              .Int("Minor")
              .Procedures(pkFetch));
}

void declareUsers(TZelSchemaCatalog& c) {
    // Users and groups drew their keys from key objects 2 and 8 before the
    // tables' own type codes became their key objects.
    const T user = T("ZelUser", 59)
                       .Int("ZelUserID").Key()
                       .VarChar("LoginName", 100)
                       .VarChar("FirstName", 100)
                       .VarChar("LastName", 100)
                       .VarChar("Position", 100)
                       .VarChar("Department", 100)
                       .Int("HomeNodeCode")
                       .Int("DisableLogin")
                       .Int("PasswordType")
                       .VarChar("Password", 100)
                       .Int("OrganizationCode")
                       .Int("Administrator")
                       .Procedures(psStandard | psKeyAndLocks)
                       .NextCodeProcedure("GetNextUserID")
                       .LockKeyParameter("pUserIDToLock");
    // Overrides replace the default names GetNextZelUserCode and pZelUserID.
    c.Add(user);
    // A copy under its own catalog key with every column and option kept and only the type code
    // changed to 2; --@create ZelUser:base writes a table still named ZelUser.
    c.Add("ZelUser:base", T(user).TableTypeCode(2));
    // The override replaces the default lock parameter pAGroupID.
    const T group = T("ZelGroup", 60)
                        .Int("AGroupID").Key()
                        .VarChar("Name", 100)
                        .Int("OwnerUserID")
                        .VarChar("AComment", 250)
                        .Procedures(psStandard | psKeyAndLocks)
                        .NextCodeProcedure("GetNextGroupID")
                        .LockKeyParameter("pGroupID");
    c.Add(group);
    // Same pattern as ZelUser:base, with type code 8.
    c.Add("ZelGroup:base", T(group).TableTypeCode(8));
    // Both columns are keys and there is no type code, so the family is Insert, UpdateAll, Delete
    // and Exists.
    c.Add(T("ZelGroupUser")
              .Int("AGroupID").Key()
              .Int("AUserID").Key()
              .Index("ZelGroupUserAUserIDIndex", {"AUserID"}));
    // Type 162 numbers the lock of single-user mode (key 0).
    c.Add(T("ZelLoggedInUser", 162)
              .Int("AUserID").Key()
              .DateTime("LogInDate")
              .Procedures(psStandard | psLocks));
    // Read with a plain select, never fetched through a procedure.
    c.Add(T("ZelBlob", 101)
              .Int("BlobCode").Key()
              .Blob("BlobValue")
              .Procedures((psStandard & ~pkFetch) | psKeyAndLocks)
              .NextCodeProcedure("GetNextBlobCode"));
}

// Declares attributes, their link to table types and one value table per value type.
void declareAttributes(TZelSchemaCatalog& c) {
    // Only GetNextCode; code 105 is non-negative, so it survives ProcedureSet.
    c.Add(T("ZelAttribute", 105)
              .Int("AttributeCode").Key()
              .VarChar("Name", 100)
              .VarChar("Comment", 250)
              .Int("AttributeTypeCode")
              .VarChar("DisplayName", 250)
              .DateTime("CreateDate")
              .Procedures(pkGetNextCode)
              .NextCodeProcedure("GetNextAttributeCode"));
    c.Add(T("ZelAttributeTableType")
              .Int("TableTypeCode").Key()
              .Int("AttributeCode").Key()
              .Int("Sequence")
              .Int("Hidden")
              .Procedures(0));
    // Suffix, value type and varchar length of each value table; Boolean is stored as an integer.
    const struct {
        const char* suffix;
        TZelSqlType type;
        int length;
    } values[] = {{"Integer", TZelSqlType::Integer, 0},
                  {"String", TZelSqlType::VarChar, 250},
                  {"Float", TZelSqlType::Float, 0},
                  {"Date", TZelSqlType::DateTime, 0},
                  {"Boolean", TZelSqlType::Integer, 0}};
    for (const auto& v : values) {
        const QString name = QStringLiteral("ZelAttributeValue") + QLatin1String(v.suffix);
        // Each value table is keyed by table type, table code and attribute code, in that order.
        T table = T(name).Int("TableTypeCode").Key().Int("TableCode").Key().Int("AttributeCode").Key();
        // Integer, Boolean and any type not listed take the default branch and store an integer
        // value.
        switch (v.type) {
        case TZelSqlType::VarChar: table.VarChar("AttributeValue", v.length); break;
        case TZelSqlType::Float: table.Float("AttributeValue"); break;
        case TZelSqlType::DateTime: table.DateTime("AttributeValue"); break;
        default: table.Int("AttributeValue"); break;
        }
        // Example: the String entry gives ZelAttributeValueString, with index
        // ZelAttributeValueStringAttributeIndex on TableTypeCode and AttributeCode.
        c.Add(table.Index(name + QStringLiteral("AttributeIndex"), {"TableTypeCode", "AttributeCode"}).Procedures(0));
    }
}

// ZELCOMMON13 to ZELCOMMON20.
void declareCommonStructure(TZelSchemaCatalog& c) {
    // No type code, so the family is the six standard procedures without GetNextCode or locks.
    c.Add(T("ZelObject")
              .Int("TableTypeCode").Key()
              .Int("TableCode").Key()
              .Int("TableSubCode")
              .Int("OwnerUserID").NotNull()
              .Int("ACLNodeCode")
              .Int("ExternalTableCode")
              .Int("ExternalTableSubCode")
              .VarChar("Description", 250)
              .DateTime("CreateDate")
              .Int("CreateUserID")
              .DateTime("ModifyDate")
              .Int("ModifyUserID")
              .DateTime("ReportDate")
              .Int("ReportUserID")
              .VarChar("Comment", 25)
              .Int("AccountTypeGroupCode"));
    // A queue without a key: the procedures address its rows by type.
    c.Add(T("ReCalculationsToDo")
              .Int("ReCalculationTypeCode").Key()
              .Int("ReCalculationIntegerKey")
              .VarChar("ReCalculationStringKey", 50)
              .DateTime("StartDate")
              .DateTime("StopDate")
              .NoPrimaryKey());
    // One key column and one non-key column, so all six standard procedures remain.
    c.Add(T("ReCalculateLater").Int("ReCalculationTypeCode").Key().Int("Later").NotNull());
    // Default next-code name GetNextZelJournalCode; the index covers its non-key table reference.
    c.Add(T("ZelJournal", 149)
              .Int("ZelJournalCode").Key()
              .Int("TableTypeCode").NotNull()
              .Int("TableCode").NotNull()
              .Int("TableSubCode")
              .Int("OwnerUserID").NotNull()
              .Int("ACLNodeCode")
              .VarChar("Subject", 100)
              .VarChar("Name", 250)
              .Int("ZelBlobCode")
              .DateTime("CreateDate")
              .Int("CreateUserID")
              .DateTime("ModifyDate")
              .Int("ModifyUserID")
              .Index("ZelJournalTableTypeCodeTaIndex", {"TableTypeCode", "TableCode"})
              .Procedures(psStandard | psKeyAndLocks));

    // Every column is a key, so Update and Fetch are dropped from the family.
    c.Add(T("ZelObjectDocument").Int("TableTypeCode").Key().Int("TableCode").Key().Int("ZelDocumentCode").Key());
    // Appends Name, Comment and Description after the columns already declared and asks for the
    // full family with key counter and locks.
    const auto described = [](T table) {
        return table.VarChar("Name", 100).VarChar("Comment", 100).VarChar("Description", 250)
            .Procedures(psStandard | psKeyAndLocks);
    };
    c.Add(described(T("ZelDocumentType", 186).Int("ZelDocumentTypeCode").Key()));
    // Columns come out as the key, ZelDocumentTypeCode, then the three described columns.
    c.Add(described(T("ZelDocumentSubType", 187).Int("ZelDocumentSubTypeCode").Key().Int("ZelDocumentTypeCode").NotNull()));
    c.Add(described(T("ZelDocumentContentType", 188).Int("ZelDocumentContentTypeCode").Key()));
    c.Add(described(T("ZelDocumentContentSubType", 189)
                        .Int("ZelDocumentContentSubTypeCode").Key()
                        .Int("ZelDocumentContentTypeCode").NotNull()));
    // Declared out in full because its columns differ from the described set; GUID is written as
    // uuid.
    c.Add(T("ZelDocumentFileType", 190)
              .Int("ZelDocumentFileTypeCode").Key()
              .VarChar("Name", 100)
              .VarChar("Comment", 100)
              .VarChar("OleName", 100)
              .VarChar("ExecutableName", 100)
              .VarChar("DefaultExtension", 100)
              .VarChar("DefaultExecutablePath", 250)
              .Int("DefaultDocumentTypeCode")
              .GUID("GUID")
              .Procedures(psStandard | psKeyAndLocks));
    // The described columns land after PreviousVersionZelDocumentCode, as the last three.
    c.Add(described(T("ZelDocument", 191)
                        .Int("ZelDocumentCode").Key()
                        .Int("ZelDocumentTypeCode").NotNull()
                        .Int("ZelDocumentSubTypeCode").NotNull()
                        .Int("ZelDocumentContentTypeCode").NotNull()
                        .Int("ZelDocumentContentSubTypeCode").NotNull()
                        .Int("ZelDocumentFileTypeCode").NotNull()
                        .Int("ZelBlobCode")
                        .VarChar("FileName", 250)
                        .VarChar("VersionName", 100)
                        .Int("PreviousVersionZelDocumentCode")));

    c.Add(T("ZelObjectStatus")
              .Int("TableTypeCode").Key()
              .Int("TableCode").Key()
              .Int("ObjectStatusCode").NotNull()
              .DateTime("ChangeDate").NotNull());
    c.Add(T("ZelJournalExternal", 193)
              .Int("ZelJournalExternalCode").Key()
              .Int("ZelJournalCode").NotNull()
              .Int("JournalExternalTypeCode").NotNull()
              .Int("JournalExternalAddressTypeCode")
              .VarChar("Address", 250)
              .DateTime("SentDate")
              .DateTime("ReceivedDate")
              .DateTime("RefreshDate")
              .Int("AddressOrganizationCode")
              .Int("AddressUserID")
              .DateTime("CreateDate")
              .Int("CreateUserID")
              .DateTime("ModifyDate")
              .Int("ModifyUserID")
              .Index("ZelJournalExternalZelJourIndex", {"ZelJournalCode"})
              .Procedures(psStandard | psKeyAndLocks));
    // Two keys and three non-key columns, so all six standard procedures remain.
    c.Add(T("ZelJournalRead")
              .Int("ZelJournalCode").Key()
              .Int("AUserID").Key()
              .Int("JournalRead").NotNull()
              .Int("JournalMarked").NotNull()
              .Int("JournalFollowed").NotNull());
    c.Add(T("ZelSyncConnection", 195)
              .Int("ZelSyncConnectionCode").Key()
              .Int("AUserID").NotNull()
              .DateTime("CreateTime").NotNull()
              .DateTime("LastContactTime").NotNull()
              .Int("PushRegisterLevel").NotNull()
              .VarChar("ClientName", 250)
              .Procedures(psStandard | psKeyAndLocks));
    c.Add(T("ZelSyncConnectionTableType")
              .Int("ZelSyncConnectionCode").Key()
              .Int("TableTypeCode").Key()
              .DateTime("LastSyncTime").NotNull());
    // All three columns are keys, so the family is Insert, UpdateAll, Delete and Exists.
    c.Add(T("ZelSyncConnectionTableTypeKey")
              .Int("ZelSyncConnectionCode").Key()
              .Int("TableTypeCode").Key()
              .Int("TableCode").Key());

    // Name is not null and indexed; the next-code procedure takes the default name
    // GetNextZelRegistryKeyCode.
    c.Add(T("ZelRegistryKey", 221)
              .Int("ZelRegistryKeyCode").Key()
              .VarChar("Name", 250).NotNull()
              .Int("ParentZelRegistryKeyCode")
              .Index("ZelRegistryKeyNameIndex", {"Name"})
              .Procedures(psStandard | psKeyAndLocks));
    // Each registry value table is keyed by registry key code and a varchar(250) Name; the caller
    // appends the Value column.
    const auto registryValue = [](const QString& suffix) {
        return T(QStringLiteral("ZelRegistryValue") + suffix).Int("ZelRegistryKeyCode").Key().VarChar("Name", 250).Key();
    };
    // The string value is a text column, with no length limit.
    c.Add(registryValue("String").Text("Value"));
    c.Add(registryValue("Integer").Int("Value"));
    c.Add(registryValue("Double").Float("Value"));
    c.Add(registryValue("Binary").Int("Value"));
    c.Add(described(T("ZelRole", 223).Int("ZelRoleCode").Key()));
    // Key columns are TableTypeCode, TableCode, ZelRoleCode and StartDate, in that order, though
    // OrganizationCode stands between them.
    c.Add(T("ZelObjectRole")
              .Int("TableTypeCode").Key()
              .Int("TableCode").Key()
              .Int("ZelRoleCode").Key()
              .Int("OrganizationCode").NotNull()
              .DateTime("StartDate").Key()
              .DateTime("StopDate")
              .VarChar("Name", 100)
              .VarChar("Comment", 100)
              .VarChar("Description", 250));
}

// Routes, access control and accounts (created by the product's structure scripts).
void declareRoutesAndAccess(TZelSchemaCatalog& c) {
    // Lock parameter takes the default pZelRouteCode.
    c.Add(T("ZelRoute", 120)
              .Int("ZelRouteCode").Key()
              .Int("OrganizationCode").NotNull()
              .Int("DefaultRoute").NotNull()
              .VarChar("Name", 100)
              .VarChar("Comment", 100)
              .Procedures(psStandard | psKeyAndLocks));
    c.Add(T("ZelRouteItem").Int("ZelRouteCode").Key().Int("RouteItemCode").Key().Int("SequenceNumber").NotNull());

    // All three columns are keys, so Update and Fetch drop out, while GetNextCode and the locks
    // stay under code 79 with lock parameter pACLNodeCode.
    c.Add(T("ZelACL", 79)
              .Int("ACLNodeCode").Key()
              .Int("AccessCode").Key()
              .Int("AUserID").Key()
              .Index("ZelACLACLNodeCodeIndex", {"ACLNodeCode"})
              .Index("ZelACLAUserIDIndex", {"AUserID"})
              .Procedures(psStandard | psKeyAndLocks)
              .NextCodeProcedure("GetNextACLNodeCode"));
    c.Add(T("ZelACLInherit")
              .Int("ACLNodeCode").Key()
              .Int("Inherit").NotNull()
              .Int("InheritFromACLNodeCode").NotNull()
              .Index("ZelACLInheritInheritFromAIndex", {"InheritFromACLNodeCode"}));
    c.Add(T("ZelACLSingleton").Int("ACLSingletonCode").Key().Int("OwnerUserID").NotNull().Int("ACLNodeCode").NotNull());
    // The key is a varchar(250) action name, not an integer.
    c.Add(T("ZelACLAction").VarChar("ACLActionName", 250).Key().Int("OwnerUserID").NotNull().Int("ACLNodeCode").NotNull());

    // Overrides the default next-code name GetNextZelAccountTypeGroupCode.
    c.Add(T("ZelAccountTypeGroup", 62)
              .Int("AccountTypeGroupCode").Key()
              .Int("IsStringObject").NotNull()
              .VarChar("Name", 100)
              .Procedures(psStandard | psKeyAndLocks)
              .NextCodeProcedure("GetNextZelAccountTypeGroupCode"));
    // Both columns are keys, so the family is Insert, UpdateAll, Delete and Exists.
    c.Add(T("ZelAccountTypeGroupAccountType").Int("AccountTypeGroupCode").Key().Int("AccountTypeCode").Key());
    c.Add(T("ZelAccountType", 63)
              .Int("AccountTypeCode").Key()
              .VarChar("Name", 100)
              .Procedures(psStandard | psKeyAndLocks)
              .NextCodeProcedure("GetNextZelAccountTypeCode"));
    c.Add(T("ZelAccountTypeAccount").Int("AccountTypeCode").Key().Int("AccountCode").Key());
    c.Add(T("ZelAccount", 64)
              .Int("AccountCode").Key()
              .VarChar("AccountNumber", 50)
              .VarChar("Name", 100)
              .VarChar("Comment", 100)
              .DateTime("CreateDate")
              .Int("CreateUserID")
              .DateTime("ModifyDate")
              .Int("ModifyUserID")
              .Procedures(psStandard | psKeyAndLocks)
              .NextCodeProcedure("GetNextZelAccountCode"));
    // A mixed key: an integer account code and a varchar(50) object code.
    c.Add(T("ZelAccountStringObject").Int("AccountCode").Key().VarChar("StringObjectCode", 50).Key());
    c.Add(T("ZelAccountIntegerObject").Int("AccountCode").Key().Int("IntegerObjectCode").Key());
}
}  // namespace

// Fills the catalog group by group, in this order, by calls to Add.
void DeclareZelTables(TZelSchemaCatalog& catalog) {
    declareMachinery(catalog);
    declareUsers(catalog);
    declareAttributes(catalog);
    declareCommonStructure(catalog);
    declareRoutesAndAccess(catalog);
}
