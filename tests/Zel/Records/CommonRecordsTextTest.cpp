// What the common and access-control records say about themselves without
// a database: captions, display names, table names and list statements.
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "Zel/Records/DatabaseZelAccount.h"
#include "Zel/Records/DatabaseZelBlob.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Core/ZelErrors.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {
// Collects the ten caption and hint texts of a record in one fixed order (caption, plural, new,
// new hint, edit, edit hint, delete, delete hint, print, properties), so a single list comparison
// checks them all and a failure shows every text side by side.
QStringList captions(const TZelItem& item) {
    return {item.GetCaption(),     item.GetCaptionPlural(), item.GetNewCaption(),  item.GetNewHint(),
            item.GetEditCaption(), item.GetEditHint(),      item.GetDeleteCaption(), item.GetDeleteHint(),
            item.GetPrintCaption(), item.GetPropertiesHint()};
}

// Builds a list in the order captions() returns: each new, edit and delete text appears twice
// because each hint is expected to equal its caption. The print and properties texts are the same
// for every record. For example, expected("Grupp", "Grupper", "Ny grupp", ...) gives {"Grupp",
// "Grupper", "Ny grupp", "Ny grupp", "Ändra grupp", "Ändra grupp", ..., "Skriv ut", "Egenskaper"}.
QStringList expected(const char* caption, const char* plural, const char* newText, const char* edit,
                     const char* del) {
    // The literals hold å, ä and ö, so they are read as UTF-8 rather than through the default
    // conversion.
    const QString n = QString::fromUtf8(newText), e = QString::fromUtf8(edit), d = QString::fromUtf8(del);
    return {QString::fromUtf8(caption), QString::fromUtf8(plural), n, n, e, e, d, d, "Skriv ut", "Egenskaper"};
}
}  // namespace

// Checks every listed class against its texts. Some expectations are shared. TZelAccount carries
// the same texts as TZelGroup. TZelObject, TZelLoggedInUser and TZelACLInherit all expect the
// generic "Objekt" set. Some plurals equal their singular, for example "Användare".
TEST(CommonRecords, Captions) {
    struct Case {
        // Held by reference, so the object returned by Class() must outlive the loop that reads
        // it.
        const TZelItemClass& itemClass;
        QStringList texts;
    } cases[] = {
        {TZelUser::Class(), expected("Användare", "Användare", "Ny användare", "Ändra användare", "Ta bort användare")},
        {TZelGroup::Class(), expected("Grupp", "Grupper", "Ny grupp", "Ändra grupp", "Ta bort grupp")},
        {TZelGroupUser::Class(), expected("Gruppanvändare", "Gruppanvändare", "Ny gruppanvändare",
                                          "Ändra gruppanvändare", "Ta bort gruppanvändare")},
        {TReCalculateLater::Class(), expected("Senareomräkning", "Senareomräkningar", "Ny senareomräkning",
                                              "Ändra senareomräkning", "Ta bort senareomräkning")},
        {TZelJournal::Class(), expected("Kommentar", "Kommentarer", "Ny kommentar", "Ändra kommentar",
                                        "Ta bort kommentar")},
        {TZelRegistryKey::Class(), expected("Registernyckel", "Registernyckelar", "Ny registernyckel",
                                            "Ändra registernyckel", "Ta bort registernyckel")},
        {TZelRegistryValueString::Class(),
         expected("Registersträngvärde", "Registersträngvärden", "Nytt registersträngvärde",
                  "Ändra registersträngvärde", "Ta bort registersträngvärde")},
        {TZelRegistryValueInteger::Class(),
         expected("Registerheltalsvärde", "Registerheltalsvärden", "Nytt registerheltalsvärde",
                  "Ändra registerheltalsvärde", "Ta bort registerheltalsvärde")},
        {TZelRegistryValueDouble::Class(),
         expected("Registerflyttalsvärde", "Registerflyttalsvärden", "Nytt registerflyttalsvärde",
                  "Ändra registerflyttalsvärde", "Ta bort registerflyttalsvärde")},
        {TZelBlob::Class(), expected("Blob", "Blob", "Ny blob", "Ändra blob", "Ta bort blob")},
        {TZelAccountTypeGroup::Class(), expected("Huvudgruppering", "Huvudgrupperingar", "Ny huvudgruppering",
                                                 "Ändra huvudgruppering", "Ta bort huvudgruppering")},
        {TZelAccountType::Class(), expected("Gruppering", "Grupperingar", "Ny gruppering", "Ändra gruppering",
                                            "Ta bort gruppering")},
        {TZelAccount::Class(), expected("Grupp", "Grupper", "Ny grupp", "Ändra grupp", "Ta bort grupp")},
        {TZelACL::Class(), expected("Rättighetsinfo", "Rättighetsinfo", "Ny rättighetsinfo", "Ändra rättighetsinfo",
                                    "Ta bort rättighetsinfo")},
        {TZelObject::Class(), expected("Objekt", "Objekt", "Nytt objekt", "Ändra objekt", "Ta bort objekt")},
        {TZelLoggedInUser::Class(), expected("Objekt", "Objekt", "Nytt objekt", "Ändra objekt", "Ta bort objekt")},
        {TZelACLInherit::Class(), expected("Objekt", "Objekt", "Nytt objekt", "Ändra objekt", "Ta bort objekt")},
    };
    // Each case makes a fresh instance through its class object. Streaming the class name after
    // the check names the failing case, because EXPECT_EQ alone would show only the two lists.
    for (const Case& c : cases) EXPECT_EQ(captions(*c.itemClass.Create()), c.texts) << c.itemClass.ClassName().toStdString();
}

// Display names are built from fields. A user shows the login name and then the full name in
// parentheses. An account shows its number, a space and its name. A registry value shows only its
// name.
TEST(CommonRecords, DisplayNames) {
    auto user = TZelUser::New();
    user->LoginName = "anna";
    user->FirstName = "Anna";
    user->LastName = "Berg";
    EXPECT_EQ(user->GetDisplayName(), "anna (Anna Berg)");

    auto account = TZelAccount::New();
    account->AccountNumber = "3010";
    account->Name = "Försäljning";
    EXPECT_EQ(account->GetDisplayName(), "3010 Försäljning");

    auto value = TZelRegistryValueInteger::New();
    value->Name = "Zoom";
    EXPECT_EQ(value->GetDisplayName(), "Zoom");

    // These records have no display text of their own and return an empty string.
    EXPECT_EQ(TZelGroupUser::New()->GetDisplayName(), "");
    EXPECT_EQ(TZelACL::New()->GetDisplayName(), "");
    EXPECT_EQ(TZelBlob::New()->GetDisplayName(), "");
    // These two return a message that names their own class, not an empty string, so they are
    // checked separately from the empty ones above.
    EXPECT_EQ(TZelLoggedInUser::New()->GetDisplayName(), "GetDisplayName saknas för TZelLoggedInUser");
    EXPECT_EQ(TZelACLAction::New()->GetDisplayName(), "GetDisplayName saknas för TZelACLAction");
}

TEST(CommonRecords, ClassFacts) {
    struct Case {
        const TZelItemClass& itemClass;
        QString table;
        // -1 means HasKeyCounter() must be false, and GetClassTableTypeCode() is then not asked
        // inside the loop.
        int typeCode;  // -1: no key counter
        bool object, journal;
        // This can differ from typeCode. TZelLoggedInUser has no key counter (-1) but still
        // answers 162.
        int itemTypeCode;  // of companion rows, journal counts and locks
    } cases[] = {
        {TZelObject::Class(), "ZelObject", -1, false, false, -1},
        {TZelUser::Class(), "ZelUser", 59, false, true, 59},
        {TZelGroup::Class(), "ZelGroup", 60, false, true, 60},
        {TZelGroupUser::Class(), "ZelGroupUser", -1, false, false, -1},
        {TZelLoggedInUser::Class(), "ZelLoggedInUser", -1, false, true, 162},
        {TReCalculateLater::Class(), "ReCalculateLater", -1, false, true, 163},
        {TZelJournal::Class(), "ZelJournal", 149, false, true, 149},
        {TZelRegistryKey::Class(), "ZelRegistryKey", 221, false, true, 221},
        {TZelRegistryValueDouble::Class(), "ZelRegistryValueDouble", -1, false, false, -1},
        {TZelBlob::Class(), "ZelBlob", 101, false, true, 101},
        {TZelAccountTypeGroup::Class(), "ZelAccountTypeGroup", 62, false, true, 62},
        {TZelAccountType::Class(), "ZelAccountType", 63, true, true, 63},
        {TZelAccount::Class(), "ZelAccount", 64, true, true, 64},
        {TZelACL::Class(), "ZelACL", 79, false, false, 79},
        {TZelACLInherit::Class(), "ZelACLInherit", -1, false, true, 167},
        {TZelACLSingleton::Class(), "ZelACLSingleton", -1, false, true, 168},
        {TZelACLAction::Class(), "ZelACLAction", -1, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        auto item = c.itemClass.Create();
        EXPECT_EQ(item->GetTableName(), c.table);
        // The key counter is expected exactly when a type code is given.
        EXPECT_EQ(c.itemClass.HasKeyCounter(), c.typeCode >= 0);
        if (c.typeCode >= 0) {
            EXPECT_EQ(c.itemClass.GetClassTableTypeCode(), c.typeCode);
        }
        EXPECT_EQ(item->HasZelObject(), c.object);
        // HasSecurity is expected to match HasZelObject in every case. Only ZelAccountType and
        // ZelAccount have both.
        EXPECT_EQ(item->HasSecurity(), c.object);
        EXPECT_EQ(item->HasZelJournal(), c.journal);
        EXPECT_EQ(item->TableTypeCode(), c.itemTypeCode);
        // The class object and an instance of it must report the same table type code.
        EXPECT_EQ(c.itemClass.TableTypeCode(), c.itemTypeCode) << "the class says what the registry says";
    }
    // TZelObject has no key counter, and asking its class for a type code throws.
    EXPECT_THROW(TZelObject::Class().GetClassTableTypeCode(), EZelInternalError);
    // Not every class without a key counter throws: TZelLoggedInUser still answers 162 here.
    EXPECT_EQ(TZelLoggedInUser::Class().GetClassTableTypeCode(), 162);
}

// All objects are made visible so that no rights filter is added and every statement ends in
// "where 1=1". The flag is process-wide and is set back to false at the end for the tests that
// follow.
TEST(CommonRecords, ListStatements) {
    SetAllObjectsVisible(true);
    struct Case {
        const TZelItemClass& itemClass;
        const char* keys;
        const char* values;
    } cases[] = {
        {TZelUser::Class(), "select k.ZelUserID from ZelUser k where 1=1",
         "select k.ZelUserID,k.LoginName,k.FirstName,k.LastName,k.Position,k.Department,k.HomeNodeCode,"
         "k.DisableLogin,k.PasswordType,k.Password,k.OrganizationCode,k.Administrator,(select count(*) from "
         "ZelJournal j where j.TableTypeCode=59 and j.TableCode=k.ZelUserID) as JournalCount from ZelUser k "
         "where 1=1"},
        {TZelGroupUser::Class(), "select k.AGroupID,k.AUserID from ZelGroupUser k where 1=1",
         "select k.AGroupID,k.AUserID from ZelGroupUser k where 1=1"},
        {TZelRegistryValueString::Class(), "select k.ZelRegistryKeyCode,k.Name from ZelRegistryValueString k where 1=1",
         "select k.ZelRegistryKeyCode,k.Name,k.Value from ZelRegistryValueString k where 1=1"},
        {TReCalculateLater::Class(), "select k.ReCalculationTypeCode from ReCalculateLater k where 1=1",
         "select k.ReCalculationTypeCode,k.Later,(select count(*) from ZelJournal j where j.TableTypeCode=163 and "
         "j.TableCode=k.ReCalculationTypeCode) as JournalCount from ReCalculateLater k where 1=1"},
        {TZelLoggedInUser::Class(), "Internt fel: GetAllKeysSQL not implemented in TZelLoggedInUser",
         "select k.AUserID,k.LogInDate,(select count(*) from ZelJournal j where j.TableTypeCode=162 and "
         "j.TableCode=k.AUserID) as JournalCount from ZelLoggedInUser k where 1=1"},
        {TZelObject::Class(), "Internt fel: GetAllKeysSQL not implemented in TZelObject",
         "select k.TableTypeCode,k.TableCode,k.TableSubCode,k.OwnerUserID,k.ACLNodeCode,k.ExternalTableCode,"
         "k.ExternalTableSubCode,k.Description,k.CreateDate,k.CreateUserID,k.ModifyDate,k.ModifyUserID,"
         "k.ReportDate,k.ReportUserID,k.Comment,k.AccountTypeGroupCode from ZelObject k where 1=1"},
        {TZelAccount::Class(), "select k.AccountCode from ZelAccount k where 1=1",
         "select k.AccountCode,k.AccountNumber,k.Name,k.Comment,k.CreateDate,k.CreateUserID,k.ModifyDate,"
         "k.ModifyUserID,(select count(*) from ZelJournal j where j.TableTypeCode=64 and "
         "j.TableCode=k.AccountCode) as JournalCount,o.OwnerUserID,o.ACLNodeCode,o.AccountTypeGroupCode from "
         "ZelAccount k,ZelObject o where 1=1 and o.TableTypeCode=64 and o.TableCode=k.AccountCode"},
        {TZelACL::Class(), "select k.ACLNodeCode,k.AccessCode,k.AUserID from ZelACL k where 1=1",
         "select k.ACLNodeCode,k.AccessCode,k.AUserID from ZelACL k where 1=1"},
        {TZelACLInherit::Class(), "select k.ACLNodeCode from ZelACLInherit k where 1=1",
         "select k.ACLNodeCode,k.Inherit,k.InheritFromACLNodeCode,(select count(*) from ZelJournal j where "
         "j.TableTypeCode=167 and j.TableCode=k.ACLNodeCode) as JournalCount from ZelACLInherit k where 1=1"},
        {TZelACLSingleton::Class(), "select k.ACLSingletonCode from ZelACLSingleton k where 1=1",
         "select k.ACLSingletonCode,k.OwnerUserID,k.ACLNodeCode,(select count(*) from ZelJournal j where "
         "j.TableTypeCode=168 and j.TableCode=k.ACLSingletonCode) as JournalCount from ZelACLSingleton k where 1=1"},
        {TZelACLAction::Class(), "select k.ACLActionName from ZelACLAction k where 1=1",
         "select k.ACLActionName,k.OwnerUserID,k.ACLNodeCode from ZelACLAction k where 1=1"},
    };
    for (const Case& c : cases) {
        auto item = c.itemClass.Create();
        EXPECT_EQ(item->GetAllKeysSQL(), QString::fromUtf8(c.keys));
        EXPECT_EQ(item->GetAllValuesSQL(), QString::fromUtf8(c.values));
    }
    SetAllObjectsVisible(false);
}

// Shows the filter used when not all objects are visible, with 7 as the current user. A row passes
// if its companion row is owned by user 7. It also passes if a ZelACL row on the companion's node
// has AccessCode 0 or 1 and belongs to user 7 or to a group that user 7 is in.
TEST(CommonRecords, RightsFilterReplacesTheOpenCondition) {
    SetCurrentUserID(7);
    SetAllObjectsVisible(false);
    // Here 63 is ZelAccountType's table type code (see ClassFacts), and k.AccountTypeCode is its
    // key, which is joined to the companion row's TableCode.
    const QString filter =
        "((select o.OwnerUserID from ZelObject o where o.TableTypeCode=63 and o.TableCode=k.AccountTypeCode)=7 or "
        "exists (select * from ZelACL a where a.ACLNodeCode=(select o.ACLNodeCode from ZelObject o where "
        "o.TableTypeCode=63 and o.TableCode=k.AccountTypeCode) and a.AccessCode in (0,1) and (a.AUserID=7 or "
        "a.AUserID in (select AGroupID from ZelGroupUser where AUserID=7))))";
    auto type = TZelAccountType::New();
    EXPECT_EQ(type->GetAllKeysSQL(), "select k.AccountTypeCode from ZelAccountType k where " + filter);
    // The column list is long, so only the tail is compared. The filter must come before the
    // ZelObject join conditions that the values statement appends.
    EXPECT_TRUE(type->GetAllValuesSQL().endsWith(" where " + filter +
                                                 " and o.TableTypeCode=63 and o.TableCode=k.AccountTypeCode"));
    // Records without a companion row are never filtered.
    EXPECT_TRUE(TZelUser::New()->GetAllKeysSQL().endsWith("where 1=1"));
    SetAllObjectsVisible(true);
    // The same record, asked again after the flag changes, builds its statement anew with the open
    // condition.
    EXPECT_EQ(type->GetAllKeysSQL(), "select k.AccountTypeCode from ZelAccountType k where 1=1");
    SetAllObjectsVisible(false);
    // Restores both process-wide settings: -1 as the user ID and the flag off.
    SetCurrentUserID(-1);
}

TEST(CommonRecords, KeyParts) {
    auto value = TZelRegistryValueString::New();
    // A registry string value is keyed by its key code and its name. Key parts are indexed from 0
    // here, so part 1 is the name, of string type.
    EXPECT_EQ(value->GetNumberOfKeyParts(), 2);
    EXPECT_EQ(value->GetPrimaryKeyPartType(1), ZelFieldTypeString);
    value->SetPrimaryKeyPart(0, -3);
    value->SetPrimaryKeyPart(1, QStringLiteral("Fönster"));
    // SaveKey copies the current key parts into the Old* fields. ListKey joins the parts with '|':
    // -3 and "Fönster" give "-3|Fönster".
    value->SaveKey();
    EXPECT_EQ(value->OldZelRegistryKeyCode, -3);
    EXPECT_EQ(value->OldName, "Fönster");
    EXPECT_EQ(value->ListKey(), "-3|Fönster");

    auto entry = TZelACL::New();
    EXPECT_EQ(entry->GetNumberOfKeyParts(), 3);
    // The order matches the keys statement (ACLNodeCode, AccessCode, AUserID), so index 2 is the
    // third part. Index 3 is past the end and yields an empty name.
    EXPECT_EQ(entry->GetPrimaryKeyPartName(2), "AUserID");
    EXPECT_EQ(entry->GetPrimaryKeyPartName(3), "");

    // Clear gives every column its empty value.
    auto user = TZelUser::New();
    user->LoginName = "x";
    user->HomeNodeCode = 4;
    user->Administrator = true;
    user->ClearUser();
    EXPECT_EQ(user->LoginName, "");
    // The empty value of an integer code is -1, not 0.
    EXPECT_EQ(user->HomeNodeCode, -1);
    EXPECT_FALSE(user->Administrator);
    // A new record starts cleared: the empty value of a double is -1.0 as well.
    EXPECT_EQ(TZelRegistryValueDouble::New()->Value, -1.0);
}

// The action list and the consumption-point type lists have no lock: they
// belong to the main thread, and another thread that reaches them is stopped.
TEST(ProcessWideLists, BelongToTheMainThread) {
    // Each case reaches one list. The first call, on the main thread, must not throw. The same
    // call from a second thread must throw EZelInternalError whose message names the list.
    const struct {
        const char* what;
        std::function<void()> reach;
    } cases[] = {
        {"åtgärdslistan", [] { FindACLAction(QStringLiteral("ActionHelpAbout")); }},
        {"förbrukningspunkttyperna", [] { ConsumptionPointTypeList(); }},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(c.reach()) << c.what;
        QString raised;
        // raised is captured by reference and read only after join(), so the two threads never
        // touch it at the same time. An exception of any other type would leave the thread
        // function and end the process through std::terminate.
        std::thread([&] {
            try {
                c.reach();
            } catch (const EZelInternalError& e) {
                raised = e.Message();
            }
        }).join();
        // If the thread's call does not throw, raised stays empty and this comparison fails.
        EXPECT_EQ(raised, QStringLiteral("Internt fel: %1 används utanför huvudtråden").arg(QString::fromUtf8(c.what)));
    }
}
