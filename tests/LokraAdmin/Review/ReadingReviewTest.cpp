// Approve and remove change exactly the selected readings, only from the
// statuses the operation allows, and only while a reading still has the
// status its administrator saw.
#include "LokraAdmin/Review/ReadingReview.h"
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"
#include "tests/support/QtPrinters.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {
// One reading per status 1..12 and rsDeliveryUnconfirmed, on readings 201..213.
const QList<int> kStatuses = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, rsDeliveryUnconfirmed};
// Maps a status to 200 plus its position in kStatuses plus one. Status 1 at index 0 gives 201, and
// rsDeliveryUnconfirmed at index 12 gives 213.
int codeOf(int status) { return 200 + int(kStatuses.indexOf(status)) + 1; }

// Joins the values with commas for the trace message, so {2, 7} becomes "2,7".
std::string text(const QList<int>& values) {
    QStringList texts;
    for (int value : values) texts << QString::number(value);
    return texts.join(u',').toStdString();
}

class ReadingReviewTest : public ::testing::Test {
protected:
    // Runs once per program. It adds one reading per status, all on counter 200, dated 2024-04-20
    // with reading 10.
    static void SetUpTestSuite() {
        for (int status : kStatuses)
            ReviewRows().AddReading({codeOf(status), 200, status, ZelDateTime(2024, 4, 20), 10});
    }
    // The rows live for the whole program, so each run puts every reading back to the status its
    // code stands for. Otherwise one test's changes would carry into the next.
    void SetUp() override {
        for (int status : kStatuses)
            ReviewDatabases().Product().Execute(
                QStringLiteral("update Reading set StatusCode=%1 where ReadingCode=%2").arg(status).arg(codeOf(status)));
    }

    static QMap<int, int> statusesInDatabase() {
        QMap<int, int> statuses;
        for (int status : kStatuses) statuses.insert(codeOf(status), ReviewRows().StatusOf(codeOf(status)));
        return statuses;
    }
};

TEST_F(ReadingReviewTest, OnlySelectedReadingsWithAnAllowedStatusChange) {
    struct Case {
        TReadingOperation operation;
        QList<int> selectedStatuses;
        QList<int> changedStatuses;
    } cases[] = {
        {TReadingOperation::Approve, {2, 4, 6}, {2, 4, 6}},
        {TReadingOperation::Approve, {2, 7}, {2}},
        {TReadingOperation::Approve, {1, 3, 5, 7, 8, 9, 10, 11, 12, rsDeliveryUnconfirmed}, {}},
        {TReadingOperation::Remove, {1, 8, 12}, {1, 8, 12}},
        {TReadingOperation::Remove, {6, rsDeliveryUnconfirmed}, {6}},
    };
    // Each case runs SetUp again, because the previous case changed statuses in the shared rows.
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(::testing::Message() << "operation " << int(c.operation) << ", statuses " << text(c.selectedStatuses));
        QList<int> selected;
        for (int status : c.selectedStatuses) selected << codeOf(status);
        // The readings are loaded after the reset, so each info holds the status now in the
        // database. The change is checked against that status.
        const TLoadedReadings readings = LoadReadings(selected);

        const TReadingReviewResult result = ChangeReadingStatuses(c.operation, readings.Pointers());

        const int target = ReadingOperationTarget(c.operation);
        QMap<int, int> expected;
        // A reading keeps its status unless it is listed as changed, in which case it gets the
        // operation's target. This holds for unselected readings too.
        for (int status : kStatuses) expected.insert(codeOf(status), c.changedStatuses.contains(status) ? target : status);
        EXPECT_EQ(statusesInDatabase(), expected);
        QList<int> changedCodes;
        for (int status : c.changedStatuses) changedCodes << codeOf(status);
        EXPECT_EQ(result.Changed, changedCodes);
        // Every selected reading that did not change counts as not allowed. For Approve {2, 7},
        // two are selected and one changes, so one is not allowed.
        EXPECT_EQ(result.NotAllowed.size(), selected.size() - changedCodes.size());
        EXPECT_EQ(result.Complete(), changedCodes.size() == selected.size());
        for (const auto& info : readings.Infos)
            EXPECT_EQ(info->Reading().StatusCode, expected.value(info->ReadingCode())) << "the info follows";
    }
}

// Reading 206 is loaded with status 6 and then set to 5 in the database. Its loaded status no
// longer matches, so the approval must skip it.
TEST_F(ReadingReviewTest, AReadingChangedElsewhereIsLeftAsItIs) {
    const TLoadedReadings readings = LoadReadings({codeOf(2), codeOf(6)});
    // Another administrator approves one of them in the meantime, and a third removes it.
    ReviewDatabases().Product().Execute(QStringLiteral("update Reading set StatusCode=5 where ReadingCode=%1").arg(codeOf(6)));

    const TReadingReviewResult result = ApproveReadings(readings.Pointers());

    EXPECT_EQ(result.Changed, QList<int>{codeOf(2)});
    EXPECT_EQ(result.ChangedElsewhere, QList<int>{codeOf(6)});
    EXPECT_EQ(ReviewRows().StatusOf(codeOf(6)), 5) << "the other administrator's change stands";
    // Status 2 went to 7, the value this test expects approval to write.
    EXPECT_EQ(ReviewRows().StatusOf(codeOf(2)), 7);
    EXPECT_EQ(result.Message(),
              QStringLiteral("Avläsning %1 har ändrats av någon annan och ändrades inte.").arg(codeOf(6)));
}

// Both loads see status 6. After the first approval, the second info's status is stale, so the
// reading is reported as changed elsewhere, not changed twice.
TEST_F(ReadingReviewTest, ApprovingTwiceChangesOnce) {
    const TLoadedReadings first = LoadReadings({codeOf(6)});
    const TLoadedReadings second = LoadReadings({codeOf(6)});
    EXPECT_EQ(ApproveReadings(first.Pointers()).Changed.size(), 1);
    const TReadingReviewResult again = ApproveReadings(second.Pointers());
    EXPECT_TRUE(again.Changed.isEmpty());
    EXPECT_EQ(again.ChangedElsewhere, QList<int>{codeOf(6)});
}
}  // namespace
