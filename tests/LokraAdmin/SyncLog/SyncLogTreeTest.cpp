// The synchronisation log in the tree: grouped by the day its entries start,
// at the top for every device and under a device node for that device alone,
// entries of readings expanding to their readings; and the entry's view.
#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/App/FrameZelViewInvisibleTabsLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReviewFrames.h"
#include "LokraAdmin/SyncLog/Forms/FrameZelEditSyncLog.h"
#include "LokraAdmin/SyncLog/Forms/SyncLogFrames.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLog.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLogRoot.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Forms/FrameZelEditZelItemJournal.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Records/ZelJournalNote.h"
#include "Zel/TreeRecord/ZelTreeRecordRoot.h"
#include "tests/Zel/TreeRecord/TreeNodeTexts.h"
#include "tests/Zel/TreeRecord/TreeRecordFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {
// The tree tests' users anna (Anna Ek) and bertil (Bertil Al) are the devices.
constexpr int kDeviceAnna = kUserAnna;
// The tests expect these to be the data set's UserIDs 5 and 6, in that order: the root lists users
// 5 and 6 by ascending ID, and deviceLog maps anna to the first device node.
constexpr int kDeviceBertil = kUserBertil;

// Entries on both sides of midnight, of a month's and of a year's turn;
// entry 10 (type 1) delivered readings 100 and 101, entry 11 is a login.
const char* const kDataSet = R"sql(
insert into SyncLog (SyncLogCode, SyncTypeCode, StartTime, UserID, StopTime, CounterReaderOrganizationCode, Comment) values
    (1, 0, '2023-12-31 23:59:59', 5, '2024-01-01 00:00:10', 7001, 'före nyår'),
    (2, 0, '2024-01-01 00:00:00', 5, null, -1, ''),
    (3, 0, '2024-01-31 23:59:59.999', 6, null, -1, ''),
    (4, 0, '2024-02-01 00:00:00', 5, null, -1, ''),
    (10, 1, '2024-02-01 12:00:00', 5, null, -1, ''),
    (11, 4, '2024-02-01 13:00:00', 6, null, -1, '');
insert into Reading (ReadingCode, StatusCode, CounterCode) values (100, 6, 1), (101, 6, 2), (102, 6, 3);
insert into SyncLogReading (SyncLogCode, ReadingCode) values (10, 100), (10, 101);
)sql";

// A device node of the tests' own: its item is the device's user.
class TTestDeviceNode : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TTestDeviceNode)
protected:
    // Each device node's item is one user, and its only child is a log root. deviceLog reaches
    // that log root as child 0 after expanding the device node.
    void Configure() override {
        TZelTreeRecord::Configure();
        mNoSecurity = true;
        SetZelItemClass(&TZelUser::Class());
        AddChildClassSingleton(TZelTreeRecordSyncLogRoot::Class());
    }
};

// The top-level log, then the two devices.
class TTestSyncLogTreeRoot : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TTestSyncLogTreeRoot)
protected:
    // The order of children is fixed: the top-level log is child 0 (topLog), and the devices
    // follow as children 1 and 2 (deviceLog). This gives the three children asserted at the start
    // of the first test.
    void AddChildren() override {
        TZelTreeRecordRoot::AddChildren();
        AddChildClassToRoot(TZelTreeRecordSyncLogRoot::Class());
        AddChildrenFromSQL(TTestDeviceNode::Class(), *this,
                           TZelUser::New()->GetAllValuesSQL() + QStringLiteral(" and k.ZelUserID in (5,6) order by k.ZelUserID"),
                           true);
    }
};

// The entries' codes below a log root, in tree order.
QList<int> entryCodes(TZelTreeRecord& node) {
    // Children exist only after Expand. Year, month and day nodes are not entries, so they are
    // descended into. Entry nodes are collected without descending, so their readings are never
    // counted.
    node.Expand();
    QList<int> codes;
    for (int i = 0; i < node.ChildNodeCount(); ++i) {
        TZelTreeRecord* child = node.ChildNode(i);
        if (TZelTreeRecordSyncLog::Class().IsInstance(*child))
            codes << child->PrimaryKey();
        else
            codes << entryCodes(*child);
    }
    // The codes are sorted ascending, so callers compare sets regardless of the order in which the
    // tree lists siblings. For example, bertil's log yields 3 (2024-01-31) and 11 (2024-02-01) as
    // {3, 11}.
    std::sort(codes.begin(), codes.end());
    return codes;
}

class SyncLogTree : public TTreeRecordTest {
public:
    // The rows are inserted once for the whole suite. Tests that add rows delete them again at
    // their end, so later tests see exactly kDataSet.
    static void SetUpTestSuite() {
        TTreeRecordTest::SetUpTestSuite();
        Databases().Execute(QString::fromUtf8(kDataSet));
    }

protected:
    void SetUp() override {
        TTreeRecordTest::SetUp();
        // The expected month texts are Swedish ("januari", "februari", "mars", "juni"), so the
        // default locale is set before the tree is built.
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        // Each test gets a fresh root, so expansions and refreshes in one test cannot affect
        // another.
        mRoot = TTestSyncLogTreeRoot::Class().CreateRoot(nullptr);
    }
    TZelTreeRecord& topLog() { return *mRoot->ChildNode(0); }
    TZelTreeRecord& deviceLog(int device) {
        // Any device other than anna maps to child 2. The device node is expanded each time, and
        // its log root is fetched afresh, so this also works after that node has been refreshed.
        TZelTreeRecord& node = *mRoot->ChildNode(device == kDeviceAnna ? 1 : 2);
        node.Expand();
        return *node.ChildNode(0);
    }

    std::unique_ptr<TZelTreeRecord> mRoot;
};
}  // namespace

TEST_F(SyncLogTree, EntriesAreGroupedByTheDayTheyStart) {
    ASSERT_EQ(mRoot->ChildNodeCount(), 3);
    EXPECT_EQ(topLog().Text(), "Synklog");
    struct TCase {
        QStringList path;
        QStringList children;
    };
    // Paths are relative to the top-level log. Entry 2 at 00:00:00 falls under 2024-01-01, not
    // 2023-12-31. Entry 3 at 23:59:59.999 stays on 2024-01-31, and its text shows whole seconds
    // only. Entry 1 stays under 2023-12-31 although it stops after midnight, because grouping uses
    // the start time.
    const TCase cases[] = {
        {{}, {"2023", "2024"}},
        {{"2023"}, {"december"}},
        {{"2024"}, {"januari", "februari"}},
        {{"2023", "december", "2023-12-31"}, {"2023-12-31 23:59:59 anna (Anna Ek)"}},
        // Midnight begins the next day, month and year.
        {{"2024", "januari"}, {"2024-01-01", "2024-01-31"}},
        {{"2024", "januari", "2024-01-01"}, {"2024-01-01 00:00:00 anna (Anna Ek)"}},
        {{"2024", "januari", "2024-01-31"}, {"2024-01-31 23:59:59 bertil (Bertil Al)"}},
        {{"2024", "februari"}, {"2024-02-01"}},
        {{"2024", "februari", "2024-02-01"},
         {"2024-02-01 00:00:00 anna (Anna Ek)", "2024-02-01 12:00:00 anna (Anna Ek)",
          "2024-02-01 13:00:00 bertil (Bertil Al)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path.join('/').toStdString());
        TZelTreeRecord* node = NodeAtPath(topLog(), c.path);
        ASSERT_NE(node, nullptr);
        QStringList texts = ChildTexts(*node);
        // Only day nodes (paths of three names) have their entry texts sorted, because the order
        // of entries within a day is not asserted. Years and months must come out in chronological
        // order as listed.
        if (c.path.size() == 3) texts.sort();
        EXPECT_EQ(texts, c.children);
    }
}

TEST_F(SyncLogTree, ADevicesLogHoldsItsOwnEntriesAlsoAfterARefresh) {
    // The top-level log holds all six entries. The device logs split them by UserID: 5 gives anna
    // 1, 2, 4 and 10, and 6 gives bertil 3 and 11.
    EXPECT_EQ(entryCodes(topLog()), QList<int>({1, 2, 3, 4, 10, 11}));
    EXPECT_EQ(entryCodes(deviceLog(kDeviceAnna)), QList<int>({1, 2, 4, 10}));
    EXPECT_EQ(entryCodes(deviceLog(kDeviceBertil)), QList<int>({3, 11}));
    // Bertil has no 2023 entries, so his log shows only the year 2024.
    EXPECT_EQ(ChildTexts(deviceLog(kDeviceBertil)), QStringList({"2024"}));
    // Refreshing the log root itself, and then the whole device node, must both keep the filter to
    // bertil's entries.
    deviceLog(kDeviceBertil).Refresh();
    EXPECT_EQ(entryCodes(deviceLog(kDeviceBertil)), QList<int>({3, 11}));
    mRoot->ChildNode(2)->Refresh();  // the device node itself
    EXPECT_EQ(entryCodes(deviceLog(kDeviceBertil)), QList<int>({3, 11}));
}

TEST_F(SyncLogTree, AnEntryOfReadingsExpandsToItsReadingsAndALoginDoesNot) {
    TZelTreeRecord* day = NodeAtPath(deviceLog(kDeviceAnna), {"2024", "februari", "2024-02-01"});
    ASSERT_NE(day, nullptr);
    TZelTreeRecord* readings = ChildWithText(*day, "2024-02-01 12:00:00 anna (Anna Ek)");
    ASSERT_NE(readings, nullptr);
    // Entry 10 has type 1 and linked readings, so it can be opened. Reading 102 has no
    // SyncLogReading row and must not appear among its children.
    EXPECT_TRUE(readings->CanHaveChildren());
    readings->Expand();
    QList<int> codes;
    for (int i = 0; i < readings->ChildNodeCount(); ++i) {
        EXPECT_TRUE(TZelTreeRecordReading::Class().IsInstance(*readings->ChildNode(i)));
        codes << readings->ChildNode(i)->PrimaryKey();
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, QList<int>({100, 101}));

    TZelTreeRecord* login = NodeAtPath(deviceLog(kDeviceBertil),
                                   {"2024", "februari", "2024-02-01", "2024-02-01 13:00:00 bertil (Bertil Al)"});
    ASSERT_NE(login, nullptr);
    // Entry 11 has type 4, a login, and it offers no children.
    EXPECT_FALSE(login->CanHaveChildren());
}

TEST_F(SyncLogTree, AnEntryOfManyReadingsOpensWithAsFewStatementsAsOneOfTwo) {
    // Entry 20 is linked to 40 readings (codes 2001 to 2040), to be compared with entry 10 and its
    // two readings.
    Databases().Execute(QStringLiteral(
        "insert into SyncLog (SyncLogCode, SyncTypeCode, StartTime, UserID) values (20, 1, '2022-03-01 08:00', 5);"
        "insert into Reading (ReadingCode, StatusCode, CounterCode) select 2000+n, 6, n from generate_series(1, 40) n;"
        "insert into SyncLogReading (SyncLogCode, ReadingCode) select 20, 2000+n from generate_series(1, 40) n;"));
    const auto statementsToExpand = [this](const QStringList& path) {
        TZelTreeRecord* entry = NodeAtPath(topLog(), path);
        EXPECT_NE(entry, nullptr);
        // Returning -1 makes the final comparison fail instead of dereferencing null; the EXPECT
        // above has already recorded the failure.
        if (!entry) return -1;
        // The counter is reset after NodeAtPath, so only the statements issued by Expand are
        // counted.
        BackEnd().ResetStatements();
        entry->Expand();
        return BackEnd().Statements();
    };
    const int two = statementsToExpand({"2024", "februari", "2024-02-01", "2024-02-01 12:00:00 anna (Anna Ek)"});
    // The start time '2022-03-01 08:00' is shown with seconds as 08:00:00.
    const int forty = statementsToExpand({"2022", "mars", "2022-03-01", "2022-03-01 08:00:00 anna (Anna Ek)"});
    // Equal counts for 2 and 40 readings mean the number of statements does not grow with the
    // number of readings.
    EXPECT_EQ(forty, two);
    // The added rows are removed so that later tests in the suite see only kDataSet.
    Databases().Execute(QStringLiteral("delete from SyncLogReading where SyncLogCode=20; delete from SyncLog where "
                                       "SyncLogCode=20; delete from Reading where ReadingCode>2000"));
}

TEST_F(SyncLogTree, ADayOfManyEntriesOpensWithAFewStatements) {
    // With n from 0 to 1999 at 20-second steps, the last entry starts 39980 s after midnight, at
    // 11:06:20, so all 2000 entries fall on 2022-06-15. The expression n%14 spreads the sync types
    // over 0 to 13, and 5+n%2 alternates between users 5 and 6.
    Databases().Execute(QStringLiteral(
        "insert into SyncLog (SyncLogCode, SyncTypeCode, StartTime, UserID) "
        "select 1000+n, n%14, timestamp '2022-06-15 00:00' + n * interval '20 seconds', 5+n%2 "
        "from generate_series(0, 1999) n"));
    TZelTreeRecord* month = NodeAtPath(topLog(), {"2022", "juni"});
    ASSERT_NE(month, nullptr);
    // The counter is reset after the month has been reached, so only finding the day and expanding
    // it are counted. At most 5 statements for 2000 entries rules out one query per entry.
    BackEnd().ResetStatements();
    TZelTreeRecord* day = ChildWithText(*month, "2022-06-15");
    ASSERT_NE(day, nullptr);
    day->Expand();
    EXPECT_EQ(day->ChildNodeCount(), 2000);
    EXPECT_LE(BackEnd().Statements(), 5);
    Databases().Execute(QStringLiteral("delete from SyncLog where SyncLogCode>=1000"));
}

TEST_F(SyncLogTree, TheEntrysViewShowsItsValuesReadOnly) {
    // Entry 1's CounterReaderOrganizationCode is 7001, so this Kvarn row supplies the counter
    // reader's name, expected as Name and LastName: "Stina Berg".
    Databases().Kvarn().Execute(QStringLiteral(
        "insert into Organization (OrganizationCode, Name, LastName) values (7001, 'Stina', 'Berg')"));
    TZelTreeRecord* entry = NodeAtPath(topLog(), {"2023", "december", "2023-12-31", "2023-12-31 23:59:59 anna (Anna Ek)"});
    ASSERT_NE(entry, nullptr);
    TFrameZelEditSyncLog frame;
    // The record is set first, the view is prepared next, and the values are transferred last.
    frame.SetZelTreeRecord(entry);
    frame.PrepareView();
    frame.TransferFromRecord();
    EXPECT_EQ(frame.LabelSyncLogCode->text(), "1");
    EXPECT_EQ(frame.LabelSyncLogTypeCode->text(), "Synka räkneverk");
    EXPECT_EQ(frame.EditStartTime->text(), "2023-12-31 23:59:59");
    // The stop time after midnight is shown as stored, on 2024-01-01.
    EXPECT_EQ(frame.EditStopTime->text(), "2024-01-01 00:00:10");
    EXPECT_EQ(frame.EditUserName->text(), "anna (Anna Ek)");
    EXPECT_EQ(frame.EditCounterReaderName->text(), "Stina Berg");
    EXPECT_EQ(frame.EditComment->toPlainText(), "före nyår");
    EXPECT_TRUE(frame.EditComment->isReadOnly());
}

TEST_F(SyncLogTree, TheViewsShowAReadingsHistoryInItsCommentsTab) {
    // These registrations give the view container the frames for sync log entries, readings and
    // journals.
    RegisterSyncLogFrames();
    RegisterReviewFrames();
    RegisterZelItemJournalFrame();
    // The history note is attached to reading 100; it is checked after that reading is shown.
    InsertZelJournalNotes(106, ZelJournalHistorySubject(), {{100, QStringLiteral("Status: Behöver godkännande → Godkänd")}});
    TZelTreeRecord* reading =
        NodeAtPath(topLog(), {"2024", "februari", "2024-02-01", "2024-02-01 12:00:00 anna (Anna Ek)"});
    ASSERT_NE(reading, nullptr);
    reading->Expand();
    // The order of the readings under the entry is not fixed, so the child whose key is 100 is
    // picked.
    reading = reading->ChildNode(reading->ChildNode(0)->PrimaryKey() == 100 ? 0 : 1);
    TZelTreeRecord* entry = NodeAtPath(topLog(), {"2023", "december", "2023-12-31", "2023-12-31 23:59:59 anna (Anna Ek)"});
    ASSERT_NE(entry, nullptr);

    TFrameZelViewInvisibleTabsLokraAdmin views;
    views.Init();
    TZelTreeRecord* selected = nullptr;
    // The container asks this callback for the selected record, which is whatever show set last.
    views.SetSelectedRecordSource([&] { return selected; });
    const auto show = [&](TZelTreeRecord* record) {
        selected = record;
        views.RefreshView(record);
        QTabWidget* tabs = views.CurrentTabs();
        EXPECT_NE(tabs, nullptr);
        if (!tabs) return QStringList();
        // Tab 1 is the comments tab. After switching to it, CurrentFrame is expected to be the
        // journal frame of the record just shown.
        tabs->setCurrentIndex(1);
        return QStringList({tabs->tabText(0), tabs->tabText(1)});
    };
    // The entry's first tab is "Allmänt" and the reading's is "Avläsning"; both have "Kommentarer"
    // second.
    EXPECT_EQ(show(entry), QStringList({"Allmänt", "Kommentarer"}));
    EXPECT_EQ(show(reading), QStringList({"Avläsning", "Kommentarer"}));
    auto* comments = dynamic_cast<TFrameZelEditZelItemJournal*>(views.CurrentFrame());
    ASSERT_NE(comments, nullptr);
    ASSERT_EQ(comments->Notes().size(), 1u);
    EXPECT_EQ(comments->Notes().front().Text(), "Status: Behöver godkännande → Godkänd");
}
