// A route's consumption points against both databases: what the list shows,
// what confirming the edit writes, and moving points between routes, also by
// two processes into one route at once.
#include "LokraAdmin/Reports/RouteConsumptionPointNames.h"
#include "LokraAdmin/Routes/ZelRouteConsumptionPoints.h"
#include "LokraAdmin/Routes/ZelRouteMove.h"
#include "Zel/Core/ZelErrors.h"
#include "tests/LokraAdmin/Routes/RouteTestData.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {
using TItems = std::vector<std::pair<int, int>>;

class ZelRouteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sDatabases = std::make_unique<TReviewTestDatabases>();
        WriteRouteTestData(*sDatabases);
    }
    static void TearDownTestSuite() { sDatabases.reset(); }

    static int route(int organization, const QList<int>& points, const QList<int>& numbers = {}) {
        return AddTestRoute(*sDatabases, organization, points, numbers);
    }
    static TItems items(int zelRouteCode) { return RouteItems(*sDatabases, zelRouteCode); }
    static QList<int> listed(const TZelRouteConsumptionPoints& points) {
        QList<int> codes;
        for (int row = 0; row < points.Count(); ++row)
            codes << points.At(row).ZelRouteItem.RouteItemCode;
        return codes;
    }

    static inline std::unique_ptr<TReviewTestDatabases> sDatabases;
};

// The list of a route frame as the drop sees it.
class TTestDragSource : public IZelRouteConsumptionPointDragSource {
public:
    TTestDragSource(int zelRouteCode, std::set<int> selected) : mSelected(std::move(selected)) {
        mPoints.Load(zelRouteCode);
    }
    TZelRouteConsumptionPoints& ConsumptionPoints() override { return mPoints; }
    std::set<int> SelectedConsumptionPointRows() const override { return mSelected; }
    void RemoveConsumptionPointRows(const std::set<int>& rows) override { mPoints.Remove(rows); }

private:
    TZelRouteConsumptionPoints mPoints;
    std::set<int> mSelected;
};

TEST_F(ZelRouteTest, ShowsNamesDuplicatesAndMissingPoints) {
    const int shown = route(kReader, {1, 2, 3, 9999, 5});
    const int firstOther = route(kReader, {2, 5});
    route(kReader, {2});       // a second other route: point 2 is still counted once
    route(kOtherReader, {1});  // another reader's route does not count
    TZelRouteConsumptionPoints points;
    points.Load(shown);
    ASSERT_EQ(listed(points), (QList<int>{1, 2, 3, 9999, 5}));
    EXPECT_EQ(points.DuplicateCount(), 2);
    const QString otherName = QStringLiteral("Rutt %1").arg(firstOther);
    const QString missing = MissingNameText();
    const QString estate = sDatabases->Kvarn().Value(QStringLiteral("select Name from EstateName where EstateCode=1"));
    struct TRow {
        int Row;
        bool Duplicate;
        QString OtherRoute;
        bool EstateFound;
        bool PointFound;
    };
    for (const TRow& row : {TRow{0, false, QString(), true, true}, TRow{1, true, otherName, true, true},
                            TRow{2, false, QString(), false, true}, TRow{3, false, QString(), false, false},
                            TRow{4, true, otherName, true, true}}) {
        SCOPED_TRACE(row.Row);
        const TZelRouteConsumptionPoint& point = points.At(row.Row);
        EXPECT_EQ(point.HasDuplicate(), row.Duplicate);
        EXPECT_EQ(point.DuplicateName(), row.OtherRoute);
        EXPECT_EQ(point.EstateDisplayName(), row.EstateFound ? estate : missing);
        EXPECT_EQ(point.AddressDisplayName() == missing, !row.EstateFound);
        EXPECT_EQ(point.ConsumptionPointDisplayName() == missing, !row.PointFound);
        EXPECT_EQ(point.ConsumptionPointTypeCode() == -1, !row.PointFound);
    }
}

TEST_F(ZelRouteTest, OpensALongRouteInTwoStatements) {
    QList<int> thousand;
    for (int point = 1; point <= 1000; ++point)
        thousand << point;
    const int longRoute = route(kReader, thousand);
    route(kReader, thousand.mid(0, 300));
    TZelRouteConsumptionPoints points;
    sDatabases->BackEnd().ResetStatements();
    points.Load(longRoute);
    EXPECT_EQ(sDatabases->BackEnd().Statements(), 2);
    EXPECT_EQ(points.Count(), 1000);
    EXPECT_EQ(points.DuplicateCount(), 300);
    EXPECT_NE(points.At(999).ConsumptionPointDisplayName(), MissingNameText());
}

// What confirming the edit writes after the administrator's moves and marks.
TEST_F(ZelRouteTest, ConfirmWritesTheListOrderAndDropsMarkedPoints) {
    using TEdit = std::function<void(TZelRouteConsumptionPoints&)>;
    const auto up = [](std::set<int> rows) {
        return [rows](TZelRouteConsumptionPoints& p) mutable { p.MoveSelectedUp(rows); };
    };
    const auto down = [](std::set<int> rows) {
        return [rows](TZelRouteConsumptionPoints& p) mutable { p.MoveSelectedDown(rows); };
    };
    struct TCase {
        const char* Name;
        QList<int> Points;
        QList<int> Numbers;
        TEdit Edit;
        TItems Expected;
    };
    const TCase cases[] = {
        {"unchanged, numbered anew", {1, 2, 6}, {5, 9, 12}, [](auto&) {}, {{1, 1}, {2, 2}, {6, 3}}},
        {"rows 1 and 2 up", {1, 2, 6}, {}, up({1, 2}), {{2, 1}, {6, 2}, {1, 3}}},
        {"first row up stays", {1, 2, 6}, {}, up({0}), {{1, 1}, {2, 2}, {6, 3}}},
        {"rows 0 and 1 up stay together", {1, 2, 6}, {}, up({0, 1}), {{1, 1}, {2, 2}, {6, 3}}},
        {"rows 0 and 1 down", {1, 2, 6, 7}, {}, down({0, 1}), {{6, 1}, {1, 2}, {2, 3}, {7, 4}}},
        {"last row down stays", {1, 2, 6}, {}, down({2}), {{1, 1}, {2, 2}, {6, 3}}},
        {"not read by the reader leave",
         {1, 4, 2, 8, 6},
         {10, 20, 30, 40, 50},
         [](TZelRouteConsumptionPoints& p) { p.MarkNotRead(kReader); },
         {{1, 1}, {2, 2}, {6, 3}}},
        {"points of other routes leave",
         {1101, 1102, 1103},
         {},
         [](TZelRouteConsumptionPoints& p) { p.MarkDuplicates(); },
         {{1101, 1}, {1103, 2}}},
        {"moved, then marked",
         {1, 4, 2},
         {},
         [](TZelRouteConsumptionPoints& p) {
             std::set<int> last{2};
             p.MoveSelectedUp(last);
             p.MarkNotRead(kReader);
         },
         {{1, 1}, {2, 2}}},
    };
    route(kReader, {1102});  // holds point 1102 besides the route of that case
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int edited = route(kReader, c.Points, c.Numbers);
        TZelRouteConsumptionPoints points;
        points.Load(edited);
        c.Edit(points);
        points.Apply();
        EXPECT_EQ(items(edited), c.Expected);
    }
}

TEST_F(ZelRouteTest, ConfirmIsRefusedWhenTheRouteChangedSinceItWasOpened) {
    const int edited = route(kReader, {1, 2, 6});
    TZelRouteConsumptionPoints points;
    points.Load(edited);
    std::set<int> first{1};
    points.MoveSelectedUp(first);
    // Another administrator takes point 6 away meanwhile.
    const int other = route(kReader, {});
    MoveZelRouteItems(edited, {6}, other);
    try {
        points.Apply();
        FAIL() << "confirmed a route changed by someone else";
    } catch (const EZelError& e) {
        EXPECT_EQ(e.Message(), TZelRouteConsumptionPoints::ChangedSinceLoadMessage());
    }
    EXPECT_EQ(items(edited), (TItems{{1, 1}, {2, 2}}));
}

TEST_F(ZelRouteTest, AFailedConfirmLeavesTheRouteAsItWas) {
    const int edited = route(kReader, {1, 6666, 4, 2}, {5, 6, 7, 8});
    sDatabases->Execute(
        QStringLiteral("create function RouteTestRefuse() returns trigger language plpgsql as $$ begin "
                       "if new.RouteItemCode=6666 then raise exception 'refused'; end if; return new; end $$;"
                       "create trigger RouteTestRefuse before update on ZelRouteItem for each row execute function "
                       "RouteTestRefuse()"));
    TZelRouteConsumptionPoints points;
    points.Load(edited);
    points.MarkNotRead(kReader);  // point 4 and the unknown 6666 would leave, 2 would become 2
    std::set<int> last{3};
    points.MoveSelectedUp(last);
    points.At(1).SetMarkForDelete(false);
    EXPECT_THROW(points.Apply(), EZelError);
    sDatabases->Execute(
        QStringLiteral("drop trigger RouteTestRefuse on ZelRouteItem; drop function RouteTestRefuse()"));
    EXPECT_EQ(items(edited), (TItems{{1, 5}, {6666, 6}, {4, 7}, {2, 8}}));
}

// --- Dropping rows on another route ---------------------------------------------------------

TEST_F(ZelRouteTest, DroppedRowsGoToTheEndOfARouteOfTheSameReader) {
    const int source = route(kReader, {1, 2, 6, 7});
    const int empty = route(kReader, {});
    const int filled = route(kReader, {20, 21}, {3, 7});
    TTestDragSource first(source, {0, 2});
    QString message;
    EXPECT_TRUE(MoveDroppedConsumptionPoints(first, empty, message));
    EXPECT_EQ(items(empty), (TItems{{1, 1}, {6, 2}}));
    EXPECT_EQ(listed(first.ConsumptionPoints()), (QList<int>{2, 7}));
    TTestDragSource second(source, {1});
    EXPECT_TRUE(MoveDroppedConsumptionPoints(second, filled, message));
    EXPECT_EQ(items(filled), (TItems{{20, 3}, {21, 7}, {7, 8}}));
    EXPECT_EQ(items(source), (TItems{{2, 2}}));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(ZelRouteTest, ADropOnAnotherReadersRouteIsRefused) {
    const int source = route(kReader, {1, 2});
    const int other = route(kOtherReader, {30});
    TTestDragSource list(source, {0, 1});
    QString message;
    EXPECT_FALSE(MoveDroppedConsumptionPoints(list, other, message));
    EXPECT_EQ(message, OtherOrganizationMessage());
    EXPECT_EQ(items(source), (TItems{{1, 1}, {2, 2}}));
    EXPECT_EQ(items(other), (TItems{{30, 1}}));
    EXPECT_EQ(list.ConsumptionPoints().Count(), 2);
}

TEST_F(ZelRouteTest, APointTheTargetHoldsOnlyLeavesTheSource) {
    const int source = route(kReader, {1, 2, 6});
    const int target = route(kReader, {40, 2}, {1, 4});
    TTestDragSource list(source, {0, 1, 2});
    QString message;
    EXPECT_TRUE(MoveDroppedConsumptionPoints(list, target, message));
    EXPECT_EQ(items(target), (TItems{{40, 1}, {2, 4}, {1, 5}, {6, 6}}));
    EXPECT_TRUE(items(source).empty());
    EXPECT_EQ(list.ConsumptionPoints().Count(), 0);
}

TEST_F(ZelRouteTest, ADropOnTheOwnRouteChangesNothing) {
    const int source = route(kReader, {1, 2});
    TTestDragSource list(source, {0});
    QString message;
    EXPECT_TRUE(MoveDroppedConsumptionPoints(list, source, message));
    EXPECT_EQ(items(source), (TItems{{1, 1}, {2, 2}}));
    EXPECT_EQ(list.ConsumptionPoints().Count(), 2);
}

TEST_F(ZelRouteTest, TwoProcessesMovingIntoOneRouteDrawDistinctNumbers) {
    constexpr int kPerProcess = 80;
    QList<int> firstPoints, secondPoints;
    for (int i = 0; i < kPerProcess; ++i) {
        firstPoints << 101 + i;
        secondPoints << 301 + i;
    }
    const int firstSource = route(kReader, firstPoints);
    const int secondSource = route(kReader, secondPoints);
    const int target = route(kReader, {});
    QProcess movers[2];
    const int sources[2] = {firstSource, secondSource};
    for (int i = 0; i < 2; ++i) {
        movers[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        movers[i].start(
            QStringLiteral(LOKRA_ROUTE_MOVE_HELPER),
            sDatabases->ConnectionArguments() + QStringList{QString::number(sources[i]), QString::number(target)});
    }
    for (QProcess& mover : movers) {
        ASSERT_TRUE(mover.waitForFinished(120000));
        EXPECT_EQ(mover.exitCode(), 0);
    }
    const TItems moved = items(target);
    ASSERT_EQ(moved.size(), 2u * kPerProcess);
    for (int i = 0; i < 2 * kPerProcess; ++i)
        EXPECT_EQ(moved[static_cast<std::size_t>(i)].second, i + 1);
    TZelRouteConsumptionPoints points;
    points.Load(target);
    points.Apply();
    EXPECT_EQ(items(target), moved);
}
}  // namespace
