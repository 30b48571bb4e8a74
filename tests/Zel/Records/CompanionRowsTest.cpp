// Inserting and deleting secured records with their companion rows and
// access-control nodes: complete, all or nothing.
#include "RecordsDatabase.h"

#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/ACL/DatabaseZelACL.h"
#include "Zel/Records/DatabaseZelAccount.h"
#include "Zel/Records/DatabaseZelBlob.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelFormat.h"

#include <functional>

namespace {
// The current user for every test here. In SetUp, kUser + 1 is given an ACL row on the parent
// node.
constexpr int kUser = 501;

// An account whose own row cannot be deleted: a failure after its companions are gone.
class TAccountFailingDelete : public TZelAccount {
public:
    // Throws the record layer's EZelError from the record's own delete, so DeleteComplete fails
    // only after its companion steps have run.
    void Delete() override { throw EZelError(QStringLiteral("DeleteZelAccount misslyckades")); }
};

// An account with a companion row but no access-control node to remove.
class TAccountWithoutSecurity : public TZelAccount {
protected:
    // The base configuration runs first and sets the flags. Clearing mHasSecurity afterwards keeps
    // the companion row but turns off node handling; in the other order the base would set the
    // flag again.
    void ConfigureItem() override {
        TZelAccount::ConfigureItem();
        mHasSecurity = false;
    }
};

// An account that may be deleted only while no account type holds it.
class TAccountWithDeleteCheck : public TZelAccount {
public:
    // OKToDelete fills %d with the account's key, as the OKToDelete test shows with 4711. Any
    // nonzero count forbids the delete.
    QString GetOKToDeleteSQL() const override {
        return QStringLiteral("select count(*) from ZelAccountTypeAccount where AccountCode=%d");
    }
};

// Constructs any subclass directly and runs Initialize before returning it. The subclasses here
// are created only through this helper.
template <class T>
std::unique_ptr<T> make() {
    auto item = std::make_unique<T>();
    item->Initialize();
    return item;
}

// The ZelACL rows of a node as (AccessCode, AUserID), read directly.
std::vector<std::pair<int, int>> aclRows(int node) {
    std::vector<std::pair<int, int>> result;
    auto query = OpenQueryFormat(
        QStringLiteral("select AccessCode,AUserID from ZelACL where ACLNodeCode=%d order by AccessCode,AUserID"), node);
    for (; !query->EoF(); query->Next())
        result.emplace_back(query->DatabaseField(1)->AsInteger(), query->DatabaseField(2)->AsInteger());
    return result;
}

class CompanionRows : public RecordsDatabaseTest {
protected:
    // Creates a parent node for the test, deletes whatever ACL rows it received, and writes two
    // known rows: AccessCode 0 for -1000001 and AccessCode 1 for kUser + 1. Tests then compare
    // inherited rights against this fixed pair.
    void SetUp() override {
        SetCurrentUserID(kUser);
        mParent = InsertNewACLNode(0, 1);
        MustExecute(Format(QStringLiteral("delete from ZelACL where ACLNodeCode=%d"), mParent));
        MustExecute(Format(QStringLiteral("insert into ZelACL values (%d,0,-1000001),(%d,1,%d)"), mParent, mParent,
                           kUser + 1));
    }

    // RequireNextPrimaryKey draws AccountCode from the key counter before anything is inserted.
    // The fixed name "Kassa" makes the companion description "1910 Kassa" for number 1910.
    std::unique_ptr<TZelAccount> newAccount(const QString& number) {
        auto account = TZelAccount::New();
        account->RequireNextPrimaryKey();
        account->AccountNumber = number;
        account->Name = QStringLiteral("Kassa");
        return account;
    }

    // An account type (companion row with node) carrying an integer attribute.
    std::unique_ptr<TZelAccountType> newTypeWithAttribute() {
        // The attribute is added to the class, so every TZelAccountType instance has it. Each test
        // using this helper calls FreeAttributes at its end. The value set here is only in memory
        // until SaveAttributeValues writes it.
        TZelAccountType::Class().AddAttribute(kTypeLevel, AttributeTypeInteger, QStringLiteral("Nivå"), false);
        auto type = TZelAccountType::New();
        type->RequireNextPrimaryKey();
        type->Name = QStringLiteral("Tillgångar");
        type->InsertComplete(mParent, QString());
        type->SetAttributeValueAsInteger(kTypeLevel, 2);
        return type;
    }

    // work must stop with the record layer's error message.
    static void expectRecordError(const std::function<void()>& work, const char* message) {
        // Only EZelError is caught, and its message is compared. If work returns normally,
        // ADD_FAILURE records a failure and the test goes on. Exceptions of other types pass
        // through.
        try {
            work();
            ADD_FAILURE() << "went through instead of failing with " << message;
        } catch (const EZelError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }

    // Renames an attribute value table away for as long as it lives: its statements fail.
    class TMissingTable {
    public:
        // Renames the table in the constructor and renames it back in the destructor. Used inside
        // braces, the table is back before the checks that follow, even when the check inside
        // fails.
        explicit TMissingTable(const char* table) : mTable(QString::fromLatin1(table)) {
            MustExecute(Format(QStringLiteral("alter table %s rename to %sBorta"), mTable, mTable));
        }
        ~TMissingTable() { MustExecute(Format(QStringLiteral("alter table %sBorta rename to %s"), mTable, mTable)); }

    private:
        QString mTable;
    };

    static inline const QString kTypeLevel = QStringLiteral("TypNivå");
    int mParent = -1;
};
}  // namespace

TEST_F(CompanionRows, InsertCreatesCompanionRowAndInheritingNode) {
    // The count is taken first so that the check below proves exactly one ZelACLInherit row was
    // added.
    const int inheritRowsBefore = GetSQLInteger("select count(*) from ZelACLInherit");
    auto account = newAccount("1910");
    // Inserts the account with its companion ZelObject row (type code 64), a new node under
    // mParent and a new account type group. The group is named by the second argument.
    account->InsertComplete(mParent, QStringLiteral("Huvudgrupp för 1910"));

    auto object = TZelObject::New();
    object->TableTypeCode = 64;
    object->TableCode = account->AccountCode;
    ASSERT_TRUE(object->Exists());
    object->Fetch();
    EXPECT_EQ(object->OwnerUserID, kUser);
    EXPECT_EQ(object->CreateUserID, kUser);
    EXPECT_EQ(object->Description, "1910 Kassa");
    EXPECT_EQ(object->TableSubCode, 0);
    // The row has not been modified yet, so ModifyUserID is -1 and ModifyDate is null.
    EXPECT_EQ(object->ModifyUserID, -1);
    EXPECT_TRUE(IsNullDate(object->ModifyDate));
    EXPECT_FALSE(IsNullDate(object->CreateDate));

    const int node = object->ACLNodeCode;
    EXPECT_NE(node, mParent);
    // The new node is a separate node that holds a copy of the parent's rights, with an inherit
    // row pointing back to the parent.
    EXPECT_EQ(aclRows(node), aclRows(mParent));
    auto inherit = TZelACLInherit::New();
    inherit->ACLNodeCode = node;
    inherit->Fetch();
    EXPECT_TRUE(inherit->Inherit);
    EXPECT_EQ(inherit->InheritFromACLNodeCode, mParent);
    EXPECT_EQ(GetSQLInteger("select count(*) from ZelACLInherit"), inheritRowsBefore + 1);

    // The group text passed to InsertComplete becomes a new ZelAccountTypeGroup row with
    // IsStringObject=0.
    EXPECT_EQ(GetSQLIntegerFormat("select count(*) from ZelAccountTypeGroup where AccountTypeGroupCode=%d and "
                                  "Name='Huvudgrupp för 1910' and IsStringObject=0",
                                  object->AccountTypeGroupCode),
              1);
    int owner = 0, readNode = 0, group = 0;
    // Reads the owner, the node and the group back through the account itself. All three must
    // match the companion row.
    account->GetOwnerAndACLNodeAndAccountTypeGroup(owner, readNode, group);
    EXPECT_EQ(owner, kUser);
    EXPECT_EQ(readNode, node);
    EXPECT_EQ(group, object->AccountTypeGroupCode);
}

TEST_F(CompanionRows, DeleteRemovesEveryCompanion) {
    // CompanionDigests is taken before the insert. The ASSERT_NE below proves the insert changed
    // it, so equality after the delete means every companion was removed.
    const QStringList before = CompanionDigests();
    auto account = newAccount("1920");
    account->InsertComplete(mParent, QStringLiteral("Bank"));
    const int node = account->GetACLNodeCode();
    ASSERT_NE(CompanionDigests(), before);

    account->DeleteComplete();
    EXPECT_FALSE(account->Exists());
    // The node's ACL rows are removed along with the node.
    EXPECT_TRUE(aclRows(node).empty());
    EXPECT_EQ(CompanionDigests(), before);
}

TEST_F(CompanionRows, FailedInsertLeavesNothing) {
    // The account made here is discarded; only its drawn key is kept. That key is then taken by a
    // direct insert, so the InsertComplete below collides on it.
    const int taken = newAccount("x")->AccountCode;
    MustExecute(Format(QStringLiteral("insert into ZelAccount(AccountCode,Name) values (%d,'upptagen')"), taken));
    const QStringList before = CompanionDigests();

    auto account = TZelAccount::New();
    account->AccountCode = taken;
    account->Name = QStringLiteral("krock");
    try {
        account->InsertComplete(mParent, QStringLiteral("Grupp som inte får bli kvar"));
        FAIL() << "the insert of a taken key succeeded";
    } catch (const EZelError& e) {
        EXPECT_EQ(e.Message(), "InsertZelAccount misslyckades");
    }
    // The digest was taken after the colliding row went in. Equality shows that no companion row,
    // node or group from the failed insert remains.
    EXPECT_EQ(CompanionDigests(), before);
}

TEST_F(CompanionRows, FailedDeleteLeavesEverything) {
    auto account = newAccount("1930");
    account->InsertComplete(mParent, QStringLiteral("Plusgiro"));
    const QStringList before = CompanionDigests();

    // The failing record has the same key but is never fetched. DeleteComplete removes the
    // companions and then throws from Delete, and the digests show those removals were undone.
    auto failing = make<TAccountFailingDelete>();
    failing->AccountCode = account->AccountCode;
    EXPECT_THROW(failing->DeleteComplete(), EZelError);
    EXPECT_EQ(CompanionDigests(), before);
    EXPECT_TRUE(account->Exists());
}

// The attribute values go in the same transaction: the last of their five
// deletes fails, and nothing of the delete is kept.
TEST_F(CompanionRows, FailedAttributeDeleteStopsTheDelete) {
    auto type = newTypeWithAttribute();
    type->SaveAttributeValues();
    const QStringList before = CompanionDigests() << TableDigest("ZelAccountType")
                                                  << TableDigest("ZelAttributeValueInteger");
    {
        // ZelAttributeValueBoolean is renamed away while ZelAttributeValueInteger stays in place.
        // The delete fails, and the integer values that were already saved must come through
        // unchanged.
        const TMissingTable missing("ZelAttributeValueBoolean");
        expectRecordError([&] { type->DeleteComplete(); }, "DeleteAttributeValues misslyckades");
    }
    EXPECT_EQ(CompanionDigests() << TableDigest("ZelAccountType") << TableDigest("ZelAttributeValueInteger"), before);
    // With the table back, the same in-memory record deletes completely, including its integer
    // attribute row.
    type->DeleteComplete();
    EXPECT_FALSE(type->Exists());
    EXPECT_EQ(GetSQLIntegerFormat("select count(*) from ZelAttributeValueInteger where TableTypeCode=63 and "
                                  "TableCode=%d",
                                  type->AccountTypeCode),
              0);
    TZelAccountType::Class().FreeAttributes();
}

// A value that could not be written says so and is written by the next save.
TEST_F(CompanionRows, FailedAttributeSaveIsReportedAndKept) {
    auto type = newTypeWithAttribute();
    {
        const TMissingTable missing("ZelAttributeValueInteger");
        // The failed save leaves the value in memory. The next save, with the table back, writes
        // it, and a fresh record with the same key loads 2.
        expectRecordError([&] { type->SaveAttributeValues(); }, "SaveAttributeValues misslyckades");
    }
    type->SaveAttributeValues();
    auto stored = TZelAccountType::New();
    stored->AccountTypeCode = type->AccountTypeCode;
    stored->LoadAttributeValues();
    EXPECT_EQ(stored->GetAttributeValueAsInteger(kTypeLevel), 2);
    TZelAccountType::Class().FreeAttributes();
}

TEST_F(CompanionRows, DeleteWithoutSecurityLeavesTheNode) {
    auto account = newAccount("1940");
    account->InsertComplete(mParent, QString());
    const int node = account->GetACLNodeCode();
    const QString acl = TableDigest("ZelACL"), inherit = TableDigest("ZelACLInherit");

    auto plain = make<TAccountWithoutSecurity>();
    plain->AccountCode = account->AccountCode;
    // Removes only the companion row. Because mHasSecurity is false, the node, its ACL rows and
    // its inherit row stay exactly as they were.
    plain->DeleteCurrentZelObject();
    EXPECT_EQ(GetSQLIntegerFormat("select count(*) from ZelObject where TableTypeCode=64 and TableCode=%d",
                                  account->AccountCode),
              0);
    EXPECT_EQ(TableDigest("ZelACL"), acl);
    EXPECT_EQ(TableDigest("ZelACLInherit"), inherit);
    EXPECT_EQ(aclRows(node), aclRows(mParent));

    int owner = 0, readNode = 0, group = 0;
    account->GetOwnerAndACLNodeAndAccountTypeGroup(owner, readNode, group);
    // With no companion row left, all three values come back as -1.
    EXPECT_EQ(std::vector<int>({owner, readNode, group}), std::vector<int>({-1, -1, -1}));
}

// TZelJournal has no companion row (see ClassFacts), so InsertComplete writes only its own row: no
// ZelObject row, node or group is added.
TEST_F(CompanionRows, RecordWithoutCompanionGetsNoNode) {
    const QStringList before = CompanionDigests();
    auto note = TZelJournal::New();
    note->RequireNextPrimaryKey();
    note->TableTypeCode = 64;
    note->TableCode = 1;
    note->OwnerUserID = kUser;
    note->InsertComplete(mParent, QString());
    EXPECT_TRUE(note->Exists());
    EXPECT_EQ(CompanionDigests(), before);
}

// A key that cannot be drawn stops the work before anything is written.
TEST_F(CompanionRows, FailedKeyCounterStopsTheInsert) {
    struct Case {
        const char* function;  // renamed away for the case
        std::function<void()> insert;
        const char* table;
    } cases[] = {
        {"GetNextUserID", [] { TZelUser::New()->InsertNewStandardUser(); }, "ZelUser"},
        {"GetNextBlobCode", [] { TZelBlob::New()->InsertNewBlob(); }, "ZelBlob"},
        {"GetNextZelAccountTypeGroupCode",
         [this] {
             // The account's own key is drawn here by newAccount, with the renamed function not
             // involved. InsertComplete then fails when it draws the new group's code.
             auto account = newAccount("1950");
             account->InsertComplete(mParent, QStringLiteral("Ny grupp"));
         },
         "ZelAccount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        const QString table = TableDigest(c.table);
        const QStringList companions = CompanionDigests();
        const QString users = TableDigest("ZelGroupUser");
        const QString function = QString::fromLatin1(c.function);
        MustExecute(Format(QStringLiteral("alter function %s() rename to %sBorta"), function, function));
        try {
            c.insert();
            ADD_FAILURE() << "the insert went on without a key";
        } catch (const EZelError& e) {
            EXPECT_EQ(e.Message(), function + " misslyckades");
        }
        MustExecute(Format(QStringLiteral("alter function %sBorta() rename to %s"), function, function));
        EXPECT_EQ(TableDigest(c.table), table);
        EXPECT_EQ(CompanionDigests(), companions);
        EXPECT_EQ(TableDigest("ZelGroupUser"), users);
    }
}

TEST_F(CompanionRows, OKToDelete) {
    auto account = make<TAccountWithDeleteCheck>();
    account->AccountCode = 4711;
    // The base record has no delete check, so OKToDelete is true without running a query.
    EXPECT_TRUE(TZelAccount::New()->OKToDelete());  // no check: no query
    EXPECT_TRUE(account->OKToDelete());
    MustExecute("insert into ZelAccountTypeAccount values (1,4711)");
    // One row and two rows both forbid the delete: any nonzero count does.
    EXPECT_FALSE(account->OKToDelete());
    MustExecute("insert into ZelAccountTypeAccount values (2,4711)");
    EXPECT_FALSE(account->OKToDelete());
    // Removes the rows this test added so other tests start with none for 4711.
    MustExecute("delete from ZelAccountTypeAccount where AccountCode=4711");
}
