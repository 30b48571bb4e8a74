// The program's search window: "Användare" finds the users whose login,
// first or last name, position or department contains the text, and is
// offered only once the users' node kind is named.
#include "LokraAdmin/App/FormZelSearchLokraAdmin.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"
#include "tests/support/ProductTestDatabases.h"

#include <QListWidget>
#include <QTest>

namespace {
// Test-only tree node whose item class is TZelUser; naming its class to the search window is what
// makes the window offer the users' table.
class TTestUserNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestUserNode)
protected:
    // The base configuration runs first, so the two settings after it replace whatever it set: the
    // node is marked with mNoSecurity and tied to the user item class.
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        SetZelItemClass(&TZelUser::Class());
    }
};
}  // namespace

class TestFormZelSearchLokraAdmin : public QObject {
    Q_OBJECT
    std::unique_ptr<TProductTestDatabases> mDatabases;
    std::unique_ptr<TTestBackEnd> mBackEnd;

private slots:
    void initTestCase() {
        mDatabases = std::make_unique<TProductTestDatabases>(QStringLiteral("search"));
        mBackEnd = std::make_unique<TTestBackEnd>(mDatabases->Product());
        QVERIFY(mBackEnd->Connected());
        // Worked case for the search text "and": 801 matches on first name Sandra, 802 on position
        // Handläggare, 803 on department Handelsavdelningen, 804 on login ANDERS (so case is
        // ignored), and 805 matches in no field, which is why four names are expected.
        mDatabases->Execute(
            "insert into ZelUser(ZelUserID,LoginName,FirstName,LastName,Position,Department) values "
            "(801,'sok1','Sandra','Berg','',''),(802,'sok2','Eva','Lund','Handläggare',''),"
            "(803,'sok3','Olle','Ek','','Handelsavdelningen'),(804,'ANDERS','Per','Holm','',''),"
            "(805,'sok5','Lisa','Nilsson','Chef','Ekonomi')");
    }
    void cleanupTestCase() {
        mBackEnd.reset();
        mDatabases.reset();
    }

    void usersWhoseNamesPositionOrDepartmentHoldTheText() {
        // With no user node class named, a window built now lists no searchable table at all.
        TFormZelSearchLokraAdmin::SetUserTreeRecordClass(nullptr);
        QCOMPARE(TFormZelSearchLokraAdmin().CheckListBoxSearchTables->count(), 0);

        TFormZelSearchLokraAdmin::SetUserTreeRecordClass(&TTestUserNode::Class());
        TFormZelSearchLokraAdmin search;
        search.show();
        QCOMPARE(search.CheckListBoxSearchTables->count(), 1);
        QCOMPARE(search.CheckListBoxSearchTables->item(0)->text(), QStringLiteral("Användare"));
        search.Search(QStringLiteral("and"));
        QStringList found = search.ResultNames();
        // The order of the results is not what this test checks, so they are sorted before
        // comparing with the sorted expected list.
        found.sort();
        QCOMPARE(found, QStringList({"ANDERS (Per Holm)", "sok1 (Sandra Berg)", "sok2 (Eva Lund)",
                                     "sok3 (Olle Ek)"}));
        // The user node class is static and shared by every window, so it is cleared to keep it
        // from reaching later tests.
        TFormZelSearchLokraAdmin::SetUserTreeRecordClass(nullptr);
    }
};

QTEST_MAIN(TestFormZelSearchLokraAdmin)
#include "FormZelSearchLokraAdminTest.moc"
