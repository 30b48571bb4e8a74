// The common records against the real server: round trips through every
// record path, keyed lists, the extra operations and attributes.
#include "RecordsDatabase.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ACL/DatabaseZelACLActions.h"
#include "Zel/Records/DatabaseZelAccount.h"
#include "Zel/Records/DatabaseZelBlob.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Database/ZelTransaction.h"
#include "Zel/Records/ZelAttribute.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/ZelItemList.h"
#include "Zel/Core/ZelMessages.h"

namespace {
// Texts that break naive quoting, and letters outside ASCII.
const QString kTricky = QStringLiteral("O'Hara \\n; -- 'x'' Åsa Öberg ÄÖÅäöå é");

// Each test runs as user 701. The journal note below also uses 701 as its owner.
class CommonRecordsDatabase : public RecordsDatabaseTest {
protected:
    void SetUp() override { SetCurrentUserID(701); }
};

// Every way a record is read back must give the same text.
template <class T>
void expectEveryReadPath(T& written, const std::function<QString(const T&)>& text, const QString& condition) {
    auto fetched = T::New();
    for (int i = 0; i < written.GetNumberOfKeyParts(); ++i) {
        // Integer key parts go through the integer setter and all others through the string
        // setter, so a text key such as a registry value name keeps its exact characters.
        if (written.GetPrimaryKeyPartType(i) == ZelFieldTypeInteger)
            fetched->SetPrimaryKeyPart(i, written.GetPrimaryKeyPartAsInteger(i));
        else
            fetched->SetPrimaryKeyPart(i, written.GetPrimaryKeyPartAsString(i));
    }
    EXPECT_TRUE(fetched->Exists());
    fetched->Fetch();
    EXPECT_EQ(text(*fetched), text(written)) << "Fetch";

    TZelItemList list = CreateZelItemList(T::Class(), condition);
    ASSERT_EQ(list.size(), 1u) << "FillZelItemList";
    EXPECT_EQ(text(static_cast<T&>(*list.begin()->second)), text(written)) << "FetchFromQuery";

    TZelQuery keys;
    // A space separates the statement from the condition, which starts with "and".
    ASSERT_TRUE(keys.ExecuteSQL(fetched->GetAllKeysSQL() + u' ' + condition));
    ASSERT_FALSE(keys.EoF());
    auto byKeys = T::New();
    byKeys->FetchFromPrimaryKeysQuery(keys);
    EXPECT_EQ(text(*byKeys), text(written)) << "FetchFromPrimaryKeysQuery";
}
}  // namespace

TEST_F(CommonRecordsDatabase, TextsRoundTripThroughEveryRecordPath) {
    auto user = TZelUser::New();
    user->LoginName = kTricky;
    user->FirstName = QStringLiteral("Åke");
    user->LastName = QStringLiteral("Väst;");
    user->Password = QStringLiteral("\\'");
    user->InsertNewUser();
    const auto userText = [](const TZelUser& u) { return u.LoginName + u.FirstName + u.LastName + u.Password; };
    const QString userCondition = Format(QStringLiteral("and k.ZelUserID=%d"), user->ZelUserID);
    // The same checks run after insert and again after Update, so both write paths are covered.
    expectEveryReadPath<TZelUser>(*user, userText, userCondition);
    user->FirstName = kTricky;
    user->Update();
    expectEveryReadPath<TZelUser>(*user, userText, userCondition);

    // A text key part: found, renamed and read back by its exact name.
    auto value = TZelRegistryValueString::New();
    value->ZelRegistryKeyCode = -2;
    value->Name = kTricky;
    value->Value = kTricky + kTricky;
    value->Insert();
    const auto valueText = [](const TZelRegistryValueString& v) { return v.Name + u'=' + v.Value; };
    expectEveryReadPath<TZelRegistryValueString>(*value, valueText, "and k.ZelRegistryKeyCode=-2");
    // SaveKey keeps the old Name before the key part is renamed. UpdateAll then moves the row, and
    // a record with the old name no longer exists.
    value->SaveKey();
    value->Name = kTricky + u'2';
    value->UpdateAll();
    expectEveryReadPath<TZelRegistryValueString>(*value, valueText, "and k.ZelRegistryKeyCode=-2");
    auto old = TZelRegistryValueString::New();
    old->ZelRegistryKeyCode = -2;
    old->Name = kTricky;
    EXPECT_FALSE(old->Exists());

    auto note = TZelJournal::New();
    note->RequireNextPrimaryKey();
    // Table type 59 with the user's ID attaches the note to that user, which the user list's
    // JournalCount of 1 confirms.
    note->TableTypeCode = 59;
    note->TableCode = user->ZelUserID;
    note->OwnerUserID = 701;
    // kTricky is shorter than 100 characters, so left(100) keeps the whole text.
    note->Subject = kTricky.left(100);
    note->Name = kTricky;
    note->Insert();
    expectEveryReadPath<TZelJournal>(
        *note, [](const TZelJournal& n) { return n.Subject + n.Name; },
        Format(QStringLiteral("and k.ZelJournalCode=%d"), note->ZelJournalCode));
    // The note shows in the user's journal count.
    TZelItemList users = CreateZelItemList(TZelUser::Class(), userCondition);
    EXPECT_EQ(users.begin()->second->ZelJournalCount(), 1);

    // The companion row carries the display name.
    auto account = TZelAccount::New();
    account->RequireNextPrimaryKey();
    account->AccountNumber = QStringLiteral("1'0");
    account->Name = kTricky;
    // The second argument ends up as the account type group's name, and the companion row's
    // Description holds the display name.
    account->InsertComplete(0, kTricky);
    EXPECT_EQ(GetSQLTextFormat("select Description from ZelObject where TableTypeCode=64 and TableCode=%d",
                               account->AccountCode),
              account->GetDisplayName());
    EXPECT_EQ(GetSQLTextFormat("select g.Name from ZelAccountTypeGroup g,ZelObject o where o.TableTypeCode=64 and "
                               "o.TableCode=%d and g.AccountTypeGroupCode=o.AccountTypeGroupCode",
                               account->AccountCode),
              kTricky);
    account->Name = kTricky + kTricky;
    // The companion row is updated before the account, and its Description follows the new display
    // name.
    account->UpdateCurrentZelObject();
    account->Update();
    expectEveryReadPath<TZelAccount>(
        *account, [](const TZelAccount& a) { return a.AccountNumber + a.Name; },
        Format(QStringLiteral("and k.AccountCode=%d"), account->AccountCode));
    EXPECT_EQ(GetSQLTextFormat("select Description from ZelObject where TableTypeCode=64 and TableCode=%d",
                               account->AccountCode),
              account->GetDisplayName());

    // An action name is a text key; the list finds it after a reload.
    FreeACLActions();
    auto action = TZelACLAction::New();
    action->ACLActionName = kTricky;
    action->OwnerUserID = 0;
    action->ACLNodeCode = 0;
    AddACLAction(std::move(action));
    // Reloading from the database and finding the action by kTricky shows the text key was stored
    // and read back exactly.
    ASSERT_TRUE(LoadACLActions());
    ASSERT_NE(FindACLAction(kTricky), nullptr);
    FreeACLActions();
}

TEST_F(CommonRecordsDatabase, BlobBytesRoundTrip) {
    // The explicit length 9 keeps the leading NUL byte part of the data. All 256 byte values
    // follow, 265 bytes in total.
    QByteArray bytes("\0\x01'\\;\xff\xfe\xc3\xa5", 9);
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    auto blob = TZelBlob::New();
    blob->BlobValue = bytes;
    const int code = blob->InsertNewBlob();
    auto read = TZelBlob::New();
    read->BlobCode = code;
    read->Fetch();  // no Fetch procedure: nothing happens
    EXPECT_TRUE(read->BlobValue.isEmpty());
    // The bytes come only through LoadBlobValue, as the empty result of Fetch shows.
    read->LoadBlobValue();
    EXPECT_EQ(read->BlobValue, bytes);

    blob->BlobValue = bytes + bytes;
    blob->Update();
    read->LoadBlobValue();
    EXPECT_EQ(read->BlobValue, bytes + bytes);
}

TEST_F(CommonRecordsDatabase, ListsAreKeyedByTextAndKeepEveryRow) {
    // Only type 10 gets Later = true, so the lookup by key "10" can tell the rows apart.
    for (int type : {9, 10, 100}) {
        auto flag = TReCalculateLater::New();
        flag->ReCalculationTypeCode = type;
        flag->Later = type == 10;
        flag->Insert();
    }
    TZelItemList flags = CreateZelItemList(TReCalculateLater::Class(), "and k.ReCalculationTypeCode in (9,10,100)");
    QStringList order;
    for (const auto& [key, item] : flags) order << key;
    // List keys are text, so they sort as strings: "10" < "100" < "9".
    EXPECT_EQ(order, QStringList({"10", "100", "9"}));
    EXPECT_TRUE(static_cast<TReCalculateLater&>(*flags["10"]).Later);

    // A user in two groups: one list row per membership.
    AddUserToGroup(9001, -3001);
    AddUserToGroup(9001, -3002);
    TZelItemList memberships = CreateZelItemList(TZelGroupUser::Class(), "and k.AUserID=9001");
    QStringList keys;
    for (const auto& [key, item] : memberships) keys << key;
    // A group-user key is the group and the user joined by "|", and each membership is its own
    // list row.
    EXPECT_EQ(keys, QStringList({"-3001|9001", "-3002|9001"}));
}

TEST_F(CommonRecordsDatabase, GroupMembershipMovesByKey) {
    AddUserToGroup(9002, -3003);
    auto member = TZelGroupUser::New();
    member->AGroupID = -3003;
    member->AUserID = 9002;
    member->Update();  // no procedure: nothing happens
    // The move works only through SaveKey followed by UpdateAll: the saved key finds the row, and
    // the changed AGroupID is written.
    member->SaveKey();
    member->AGroupID = -3004;
    member->UpdateAll();
    EXPECT_EQ(IntegerColumn("select AGroupID from ZelGroupUser where AUserID=9002"), std::vector<int>({-3004}));
}

TEST_F(CommonRecordsDatabase, NewStandardUserJoinsTheStandardGroupOnly) {
    // All memberships are cleared, so the counts below see only what InsertNewStandardUser adds.
    MustExecute("delete from ZelGroupUser");
    auto user = TZelUser::New();
    user->ClearUser();
    user->LoginName = QStringLiteral("anna");
    const int id = user->InsertNewStandardUser();
    EXPECT_GT(id, 0);
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelGroupUser"), 1);
    // The only membership is in group -1000001.
    EXPECT_EQ(GetSQLIntegerFormat("select count(*) from ZelGroupUser where AUserID=%d and AGroupID=-1000001", id), 1);

    auto group = TZelGroup::New();
    ASSERT_TRUE(group->GetNextPrimaryKey());
    // Group keys drawn from the counter are negative, like the group IDs used above.
    EXPECT_LT(group->AGroupID, 0);
}

TEST_F(CommonRecordsDatabase, RecalculateLaterFlags) {
    // Types 7 and 8 are cleared first, so both flags start with no row.
    MustExecute("delete from ReCalculateLater where ReCalculationTypeCode in (7,8)");
    EXPECT_FALSE(GetReCalculateLater(8));
    // The result matches the flag as it was before the call: false for the first set, true when
    // clearing a set flag.
    EXPECT_FALSE(SetReCalculateLater(7, true));
    EXPECT_EQ(IntegerColumn("select Later from ReCalculateLater where ReCalculationTypeCode=7"),
              std::vector<int>({1}));
    EXPECT_TRUE(GetReCalculateLater(7));
    EXPECT_TRUE(SetReCalculateLater(7, false));
    EXPECT_EQ(IntegerColumn("select Later from ReCalculateLater where ReCalculationTypeCode=7"),
              std::vector<int>({0}));
    EXPECT_FALSE(GetReCalculateLater(7));
}

TEST_F(CommonRecordsDatabase, UserAndGroupProcedures) {
    auto group = TZelGroup::New();
    group->RequireNextPrimaryKey();
    group->Name = kTricky;
    group->Insert();
    auto user = TZelUser::New();
    user->LoginName = QStringLiteral("procedurprov");
    user->InsertNewUserInGroup(group->AGroupID);

    bool userFound = false, groupFound = false;
    TGetZelUsers users;
    users.Execute();
    // Field 1 holds the ID and field 2 the name; |= keeps a match once it is found.
    for (; !users.EoF(); users.Next())
        userFound |= users.DatabaseField(1)->AsInteger() == user->ZelUserID &&
                     users.DatabaseField(2)->AsString() == "procedurprov";
    TGetZelGroups groups;
    groups.Execute();
    for (; !groups.EoF(); groups.Next())
        groupFound |= groups.DatabaseField(1)->AsInteger() == group->AGroupID && groups.DatabaseField(2)->AsString() == kTricky;
    EXPECT_TRUE(userFound);
    EXPECT_TRUE(groupFound);
}

TEST_F(CommonRecordsDatabase, AttributesOfATableType) {
    // Accounts (64) have no attributes until this test adds them.
    const TZelItemClass& accounts = TZelAccount::Class();
    accounts.AddAttribute(QStringLiteral("KontoNivå"), AttributeTypeInteger, QStringLiteral("Nivå"), false);
    accounts.AddAttribute(QStringLiteral("KontoText"), AttributeTypeString, QStringLiteral("Text"), true);
    // Both new attributes have Sequence 1.
    EXPECT_EQ(IntegerColumn("select Sequence from ZelAttributeTableType where TableTypeCode=64"),
              std::vector<int>({1, 1}));
    // The same name and type again writes nothing; another type is refused.
    accounts.AddAttribute(QStringLiteral("KontoNivå"), AttributeTypeInteger, QStringLiteral("Nivå"), false);
    // Repeating the same name and type leaves two rows.
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelAttributeTableType where TableTypeCode=64"), 2);
    try {
        // Another class adding KontoNivå with a different type raises EZelInternalError. The
        // message names the attribute and a type number.
        TZelAccountType::Class().AddAttribute(QStringLiteral("KontoNivå"), AttributeTypeFloat, QString(), false);
        FAIL() << "an attribute changed its type";
    } catch (const EZelInternalError& e) {
        EXPECT_EQ(e.Message(), "Internt fel: Attributet KontoNivå finns redan, men har inte typen 3");
    }

    auto account = TZelAccount::New();
    account->RequireNextPrimaryKey();
    account->Insert();
    QStringList messages;
    // An unknown attribute name produces a message rather than an exception. The handler collects
    // it and is reset right after.
    SetMessageHandler([&](const QString& text) { messages << text; });
    account->SetAttributeValueAsInteger(QStringLiteral("Saknas"), 1);
    SetMessageHandler(nullptr);
    EXPECT_EQ(messages, QStringList({"Internt fel: försöker lägga till attribut med namnet Saknas (som inte finns)"}));
    EXPECT_EQ(account->GetAttributeValue(QStringLiteral("Saknas")), nullptr);

    // Statements per save, counted by the server for the open transaction.
    const auto written = [] {
        // pg_stat_xact_user_tables counts rows inserted and updated in the current transaction.
        // The pattern covers every zelattributevalue table, so the transaction is opened before
        // the first save.
        return GetSQLText("select coalesce(sum(n_tup_ins),0)||'/'||coalesce(sum(n_tup_upd),0) from "
                          "pg_stat_xact_user_tables where relname like 'zelattributevalue%'");
    };
    TZelTransaction transaction;
    account->SetAttributeValueAsInteger(QStringLiteral("KontoNivå"), 3);
    account->SetAttributeValueAsString(QStringLiteral("KontoText"), kTricky);
    account->SaveAttributeValues();
    // The first save inserts two rows, one per attribute.
    EXPECT_EQ(written(), "2/0");
    account->SaveAttributeValues();
    // Saving unchanged values writes nothing, and neither does a save straight after
    // LoadAttributeValues.
    EXPECT_EQ(written(), "2/0");
    account->LoadAttributeValues();
    EXPECT_EQ(account->GetAttributeValueAsString(QStringLiteral("KontoText")), kTricky);
    EXPECT_EQ(account->GetAttributeValueAsInteger(QStringLiteral("KontoNivå")), 3);
    account->SaveAttributeValues();
    EXPECT_EQ(written(), "2/0");
    account->SetAttributeValueAsInteger(QStringLiteral("KontoNivå"), 4);
    account->SaveAttributeValues();
    // Changing one value gives exactly one update and no insert.
    EXPECT_EQ(written(), "2/1");
    ASSERT_TRUE(transaction.Commit());

    account->DeleteAttributeValues();
    EXPECT_EQ(GetSQLIntegerFormat("select count(*) from ZelAttributeValueInteger where TableTypeCode=64 and "
                                  "TableCode=%d",
                                  account->AccountCode),
              0);
    accounts.FreeAttributes();
}
