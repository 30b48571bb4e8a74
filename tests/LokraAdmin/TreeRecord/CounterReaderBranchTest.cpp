// The counter-reader branch of the tree on both databases and the mobile
// web-service simulator: the readers of the back office with their routes,
// the service asked before the routes are listed (and its failures, each
// shown once, leaving the reader without routes until a refresh), the
// commands the branch offers and the rules for deleting a route.
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationCounterReaderLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationRootCounterReaderLokraAdmin.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordZelRouteLokraAdmin.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Records/CurrentUserID.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "tests/LokraAdmin/Routes/RouteTestData.h"
#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {
// The suite shares review databases with route test data and four routes. Three belong to
// kOtherReader: the default "Standard", "Norra" with points 1 and 2, and the empty "Bärgade". The
// fourth, "Centrum", belongs to kReader with point 3. Each test gets its own simulator, in-memory
// settings and scripted message box.
class CounterReaderBranchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDatabases = std::make_unique<TReviewTestDatabases>();
        WriteRouteTestData(*sDatabases);
        // The last argument, true, appears only on this route, the one the delete test expects to
        // be refused as the standard route.
        sDefault = AddTestRoute(*sDatabases, kOtherReader, {}, {}, QStringLiteral("Standard"), true);
        sFilled = AddTestRoute(*sDatabases, kOtherReader, {1, 2}, {}, QStringLiteral("Norra"));
        sEmpty = AddTestRoute(*sDatabases, kOtherReader, {}, {}, QStringLiteral("Bärgade"));
        AddTestRoute(*sDatabases, kReader, {3}, {}, QStringLiteral("Centrum"));
    }
    static void TearDownTestSuite() { sDatabases.reset(); }

    void SetUp() override {
        SetCurrentUserID(1);
        // Dropped before the settings are written, and again in TearDown, so no test starts with a
        // service left over from another.
        DropLokraWebService();
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), mSim.HostName());
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceTimeout"), 1);
    }
    void TearDown() override { DropLokraWebService(); }

    // Expanding the root lists the readers.
    std::unique_ptr<TZelTreeRecord> branch() {
        auto root = TZelTreeRecordOrganizationRootCounterReaderLokraAdmin::Class().Create();
        root->Expand();
        return root;
    }
    // Returns the first child whose text matches, or nullptr.
    static TZelTreeRecord* child(TZelTreeRecord& node, const QString& text) {
        for (int i = 0; i < node.ChildNodeCount(); ++i)
            if (node.ChildNode(i)->Text() == text) return node.ChildNode(i);
        return nullptr;
    }
    static QStringList texts(const TZelTreeRecord& node) {
        QStringList names;
        for (int i = 0; i < node.ChildNodeCount(); ++i)
            names << node.ChildNode(i)->Text();
        return names;
    }

    static inline std::unique_ptr<TReviewTestDatabases> sDatabases;
    static inline int sDefault = -1, sFilled = -1, sEmpty = -1;
    TLokraMobileSimProcess mSim;
    std::shared_ptr<TZelMemorySettings> mSettings = std::make_shared<TZelMemorySettings>();
    // Members initialise in declaration order, so mSettings and mBox already exist when their
    // overrides are constructed from them.
    TZelSettingsAccessOverride mOverride{mSettings};
    std::shared_ptr<TScriptedMessageBox> mBox = std::make_shared<TScriptedMessageBox>();
    TZelMessageBoxOverride mBoxOverride{mBox};
};

// Expanding a reader must send exactly one LokraGetRoutes request, with userID=0 and
// organizationCode=6 in that order, and show no message. Reader order is not asserted, so the
// names are sorted first; the route names must already be in alphabetical order.
TEST_F(CounterReaderBranchTest, ListsTheReadersAndTheirRoutesAfterAskingTheService) {
    auto root = branch();
    EXPECT_EQ(root->GetDisplayName(), QStringLiteral("Avläsare"));
    QStringList readers = texts(*root);
    readers.sort();
    EXPECT_EQ(readers, (QStringList{"Andra avläsare", "Avläsarna AB"}));  // not the company
    TZelTreeRecord* reader = child(*root, QStringLiteral("Andra avläsare"));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetImageIndex(), 47);
    reader->Expand();
    EXPECT_EQ(texts(*reader), (QStringList{"Bärgade", "Norra", "Standard"}));
    const QJsonArray requests = mSim.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].toObject().value("operation").toString(), QStringLiteral("LokraGetRoutes"));
    QStringList parameters;
    for (const QJsonValue& p : requests[0].toObject().value("parameters").toArray())
        parameters << p.toObject().value("name").toString() + u'=' + p.toObject().value("value").toString();
    EXPECT_EQ(parameters, (QStringList{"userID=0", "organizationCode=6"}));
    EXPECT_EQ(reader->ChildNode(0)->GetImageIndex(), 82);
    EXPECT_TRUE(mBox->Shown.isEmpty());
}

TEST_F(CounterReaderBranchTest, OffersNeitherEditNorPrintOnReadersButNewRoutes) {
    auto root = branch();
    TZelTreeRecord* reader = child(*root, QStringLiteral("Andra avläsare"));
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(root->NewChildEnable(0).Enabled);
    EXPECT_FALSE(root->PrintEnable().Enabled);
    EXPECT_FALSE(root->PreviewEnable().Enabled);
    EXPECT_FALSE(reader->EditEnable().Enabled);
    EXPECT_FALSE(reader->DeleteEnable().Enabled);
    EXPECT_FALSE(reader->PrintEnable().Enabled);
    EXPECT_FALSE(reader->PreviewEnable().Enabled);
    const TZelCommandState newRoute = reader->NewChildEnable(0);
    EXPECT_TRUE(newRoute.Enabled);
    EXPECT_EQ(newRoute.Caption, QStringLiteral("Ny rutt"));
    // A new route belongs to the reader it is made under.
    auto route = TZelTreeRecordZelRouteLokraAdmin::Class().Create(reader);
    // PreNew takes a lock, which is released at the end.
    ASSERT_TRUE(route->PreNew());
    EXPECT_EQ(static_cast<TZelRoute*>(route->ZelItem())->OrganizationCode, kOtherReader);
    route->ReleaseLock();
}

// The service unreachable in each way: the user is told once, the reader
// shows no routes and no expand mark, and a refresh once the service answers
// lists them.
TEST_F(CounterReaderBranchTest, AFailingServiceIsShownOnceAndLeavesTheReaderWithoutRoutes) {
    // Failure rules for the simulator. "unreachable" instead points the host name at a closed
    // local port.
    const char* rules[] = {"fault:LokraGetRoutes",       "drop:LokraGetRoutes",  "drop-after:LokraGetRoutes",
                           "garbage:LokraGetRoutes",     "deep:LokraGetRoutes",  "huge:LokraGetRoutes",
                           "huge-stream:LokraGetRoutes", "stall:LokraGetRoutes", "unreachable"};
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        // Each rule starts from a fresh service and an empty message list.
        DropLokraWebService();
        mBox->Shown.clear();
        const bool unreachable = QByteArray(rule) == "unreachable";
        if (unreachable)
            mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"),
                                    QStringLiteral("http://127.0.0.1:%1").arg(ClosedLocalPort()));
        else mSim.Configure(QJsonObject{{"fail", QJsonArray{rule}}});
        auto root = branch();
        TZelTreeRecord* reader = child(*root, QStringLiteral("Andra avläsare"));
        ASSERT_NE(reader, nullptr);
        reader->Expand();
        // A second expand must not show another message or fetch routes.
        reader->Expand();
        EXPECT_EQ(mBox->Shown.size(), 1);
        EXPECT_EQ(reader->ChildNodeCount(), 0);
        EXPECT_FALSE(reader->HasChildrenFlag());

        // The working host is restored and the fail rules are cleared. The refresh must then list
        // the three routes without a new message.
        DropLokraWebService();
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), mSim.HostName());
        mSim.Configure(QJsonObject{{"fail", QJsonArray()}});
        reader->Refresh();
        EXPECT_EQ(reader->ChildNodeCount(), 3);
        EXPECT_EQ(mBox->Shown.size(), 1);
    }
}

TEST_F(CounterReaderBranchTest, AnEditStartsFromTheStoredRoute) {
    auto root = branch();
    TZelTreeRecord* reader = child(*root, QStringLiteral("Avläsarna AB"));
    ASSERT_NE(reader, nullptr);
    reader->Expand();
    TZelTreeRecord* route = child(*reader, QStringLiteral("Centrum"));
    ASSERT_NE(route, nullptr);
    // Another writer changes the stored row after the route was listed. PreEdit must pick up the
    // new comment.
    sDatabases->Execute(QStringLiteral("update ZelRoute set Comment='Ändrad av någon annan' where Name='Centrum'"));
    ASSERT_TRUE(route->PreEdit());
    EXPECT_EQ(static_cast<TZelRoute*>(route->ZelItem())->Comment, QStringLiteral("Ändrad av någon annan"));
    EXPECT_TRUE(route->ReleaseLock());
}

TEST_F(CounterReaderBranchTest, DeletesOnlyAnEmptyRouteThatIsNotTheDefault) {
    struct TCase {
        const char* Route;
        QString Refusal;
    };
    // "Bärgade" comes last, so the two refusals are checked while the reader's other routes still
    // exist. An empty Refusal means the delete must succeed without a message.
    const TCase cases[] = {
        {"Standard", QStringLiteral("Du kan inte ta bort standardrutten")},
        {"Norra",
         QStringLiteral("Du kan inte ta bort denna rutt eftersom den fortfarande innehåller förbrukningspunkter")},
        {"Bärgade", QString()},
    };
    auto root = branch();
    TZelTreeRecord* reader = child(*root, QStringLiteral("Andra avläsare"));
    ASSERT_NE(reader, nullptr);
    reader->Expand();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Route);
        mBox->Shown.clear();
        TZelTreeRecord* route = child(*reader, QString::fromUtf8(c.Route));
        ASSERT_NE(route, nullptr);
        // The key is read before Delete, so the row can be looked up afterwards.
        const int code = route->PrimaryKey();
        EXPECT_EQ(route->Delete(), c.Refusal.isEmpty());
        EXPECT_EQ(mBox->Shown, c.Refusal.isEmpty() ? QStringList() : QStringList{c.Refusal});
        EXPECT_EQ(sDatabases->Value(QStringLiteral("select count(*) from ZelRoute where ZelRouteCode=%1").arg(code)),
                  c.Refusal.isEmpty() ? "0" : "1");
        // No lock is left behind either way.
        EXPECT_EQ(sDatabases->Value(QStringLiteral("select count(*) from ZelLock where TableTypeCode=120")), "0");
    }
}
}  // namespace
