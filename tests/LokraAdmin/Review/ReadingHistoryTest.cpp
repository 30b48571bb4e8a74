// Every status change and correction of a reading leaves its history note,
// written with the change: an action that changes nothing leaves none.
#include "LokraAdmin/Review/ReadingDelivery.h"
#include "LokraAdmin/Review/ReadingEdit.h"
#include "LokraAdmin/Review/ReadingHistory.h"
#include "LokraAdmin/Review/ReadingReview.h"
#include "Zel/Core/ZelErrors.h"
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Each case on a reading of its own, code 600 + its row.
struct TCase {
    // Label passed to SCOPED_TRACE, so a failing case is named.
    const char* name;
    // Status the reading is created with.
    int status;
    // Runs on the loaded reading and may hold expectations of its own.
    std::function<void(TReadingInfo&)> action;
    // Expected note texts in order; empty where the action must leave the reading untouched.
    QStringList notes;
    // Status read back from the rows afterwards, which shows whether a refused action left the
    // reading as it was.
    int statusAfter;
};

void approve(TReadingInfo& info) { ApproveReadings({&info}); }
void removeReading(TReadingInfo& info) { RemoveReadings({&info}); }

void correct(TReadingInfo& info) {
    TReading& reading = info.Reading();
    // The snapshot of what was shown is taken before the edit. The save checks it against the
    // stored row, as correctStale shows.
    const TReadingShown shown = TReadingShown::Of(reading);
    // The old values 10 and 2024-04-20 come from the row the test adds. That gives the expected
    // notes 10 → 12.5 and 2024-04-20 → 2024-04-21.
    reading.Reading = 12.5;
    reading.ReadingDate = ZelDateTime(2024, 4, 21);
    SaveEditedReading(reading, shown);
}

// Someone else changed the reading since it was shown: the save is refused.
void correctStale(TReadingInfo& info) {
    TReading& reading = info.Reading();
    TReadingShown shown = TReadingShown::Of(reading);
    // The stored row holds 10, so a shown value of 11 no longer matches it.
    shown.Reading = 11;
    reading.Reading = 12.5;
    EXPECT_THROW(SaveEditedReading(reading, shown), EZelError);
}

// The database refuses the note: the status stays as it was.
void approveWithoutNotes(TReadingInfo& info) {
    // The trigger raises on every insert into ZelJournal, so writing the approval's note fails.
    // The expected status afterwards shows that the status change is undone along with it.
    ReviewDatabases().Product().Execute(QStringLiteral(
        "create function RefuseNotes() returns trigger language plpgsql as $$ begin raise exception 'no notes'; end $$;"
        "create trigger RefuseNotes before insert on ZelJournal for each row execute function RefuseNotes();"));
    const TReadingReviewResult result = ApproveReadings({&info});
    // Dropped before the checks, so the cases after this one can write notes again.
    ReviewDatabases().Product().Execute(
        QStringLiteral("drop trigger RefuseNotes on ZelJournal; drop function RefuseNotes();"));
    EXPECT_TRUE(result.Failed);
    EXPECT_TRUE(result.Changed.isEmpty());
}
}  // namespace

TEST(ReadingHistory, EachReviewActionLeavesItsNotesAndAFailedOneNone) {
    const TCase cases[] = {
        {"approve", rsNeedsApproval, approve, {"Status: Behöver godkännande → Godkänd"}, rsApproved},
        {"remove", rsApprovedAndSaved, removeReading, {"Status: Godkänd och sparad → Borttagen"}, rsRemoved},
        {"settle", rsDeliveryUnconfirmed,
         [](TReadingInfo& info) { EXPECT_TRUE(SettleUnconfirmedDelivery(info, TKvarnAnswer::Received)); },
         {"Status: Leverans till Kvarn obekräftad → Godkänd och sparad"}, rsApprovedAndSaved},
        {"correct", rsNeedsApproval, correct,
         {"Avläsning: 10 → 12.5", "Avläsningsdatum: 2024-04-20 → 2024-04-21"}, rsNeedsApproval},
        {"approve not allowed", rsSaved, approve, {}, rsSaved},
        {"settle what is not unconfirmed", rsApproved,
         [](TReadingInfo& info) { EXPECT_FALSE(SettleUnconfirmedDelivery(info, TKvarnAnswer::Received)); }, {}, rsApproved},
        {"correct stale", rsNeedsApproval, correctStale, {}, rsNeedsApproval},
        {"approve refused by the database", rsNeedsApproval, approveWithoutNotes, {}, rsNeedsApproval},
    };
    int code = 600;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++code;
        // Every reading here sits on counter 200 with value 10 on 2024-04-20, and the codes run
        // from 601 upward.
        ReviewRows().AddReading({code, 200, c.status, ZelDateTime(2024, 4, 20), 10});
        const TLoadedReadings readings = LoadReadings({code});
        // Only one code was loaded, so its info is the first and only one.
        c.action(*readings.Infos.front());
        EXPECT_EQ(ReadingHistoryOf(code), c.notes);
        EXPECT_EQ(ReviewRows().StatusOf(code), c.statusAfter);
    }
}

// ReadingEditHistory gives one journal line per changed field, each tagged with the reading code
// as TableCode. Fields equal on both sides, such as the date, give no line. The empty constant and
// counter number show as (tom), and the flag shows as Nej or Ja.
TEST(ReadingHistory, ACorrectionNamesEveryFieldItChanged) {
    TReading before, after;
    before.ReadingCode = after.ReadingCode = 7;
    before.StatusCode = rsNeedsApproval;
    after.StatusCode = rsChangedAndSaved;
    before.Reading = 1234;
    after.Reading = 1243;
    after.NewCounter = true;
    after.NewConstant = 2.5;
    after.NewCounterNumber = QStringLiteral("M-9");
    QStringList lines;
    for (const TZelJournalLine& line : ReadingEditHistory(before, after)) {
        EXPECT_EQ(line.TableCode, 7);
        lines << line.Text;
    }
    EXPECT_EQ(lines, QStringList({"Status: Behöver godkännande → Ändrad och sparad", "Avläsning: 1234 → 1243",
                                  "Mätarbyte: Nej → Ja", "Ny konstant: (tom) → 2.5", "Mätarnr 1: (tom) → M-9"}));
}
