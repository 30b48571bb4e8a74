/*
 * Checks the pure figure and status helpers behind reading review, one table of cases per helper,
 * each traced by hand. The figures cover counter consumption, reference and comparable months,
 * monthly scaling, deviation and its warning level, and locale formatting. The status helpers
 * cover names, pictures and which operations a selection of statuses allows. Throughout, -1 stands
 * for an unknown value, and the helpers pass it on as -1 instead of computing with it.
 */
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "Zel/Database/ZelDatabaseTypes.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

// Plain is (150 - 100) x 2 = 100. Wrap-around is 100000 - 98765 + 123 = 1358. Backwards is (100 -
// 90) x 3 = 30. Consumption readings take 42 x 2 = 84 without the last reading, yet an unknown
// last still yields -1. Any other unknown input also yields -1.
TEST(ReadingFigures, CounterConsumptionCases) {
    struct Case {
        const char* name;
        double last, reading, constant;
        bool wrap, consumptionReadings, backwards;
        // In the counter-change rows the braces give, in order: the change flag, the old counter's
        // stop, the new counter's start, the new constant and whether the old counter wrapped
        // before its stop. A start of -1 makes the whole result unknown.
        TCounterChange change;
        double expected;
    } cases[] = {
        {"plain", 100, 150, 2, false, false, false, {}, 100},
        {"wrap-around", 98765, 123, 1, true, false, false, {}, 1358},
        {"backwards", 100, 90, 3, false, false, true, {}, 30},
        {"consumption readings ignore last", 7, 42, 2, false, true, false, {}, 84},
        {"consumption readings, last unknown", -1, 42, 2, false, true, false, {}, -1},
        {"reading unknown", 100, -1, 1, false, false, false, {}, -1},
        {"constant unknown", 100, 150, -1, false, false, false, {}, -1},
        {"counter change", 500, 50, 1, false, false, false, {true, 800, 0, 10, false}, 800},
        {"counter change, start unknown", 500, 50, 1, false, false, false, {true, 800, -1, 10, false}, -1},
        {"counter change, wrap before change", 99990, 5, 1, false, false, false, {true, 20, 0, 1, true}, 35},
    };
    for (const Case& c : cases) {
        // Counter change is (800 - 500) x 1 on the old counter plus (50 - 0) x 10 on the new one =
        // 800. With the wrap before the change, it is 100000 - 99990 + 20 = 30, plus 5 x 1 = 35.
        EXPECT_DOUBLE_EQ(CounterConsumptionWithChange(c.last, c.reading, c.constant, c.wrap, c.consumptionReadings,
                                                      c.backwards, c.change),
                         c.expected)
            << c.name;
    }
}

// Each expected value is 10 raised to the number of characters in the whole part, sign included:
// 98765 has five characters, 5 has one and -5 has two.
TEST(ReadingFigures, WrapAroundValue) {
    EXPECT_EQ(WrapAroundValue(98765.4), 100000);
    EXPECT_EQ(WrapAroundValue(5), 10);
    EXPECT_EQ(WrapAroundValue(-5), 100) << "the minus sign counts";
}

TEST(ReadingFigures, ReferenceMonthAndPerMonth) {
    // Readings before the 15th belong to the month before: January 14 gives December, and January
    // 15 gives January itself.
    EXPECT_EQ(ReferenceMonth(ZelDateTime(2024, 1, 14)), QDate(2023, 12, 1));
    EXPECT_EQ(ReferenceMonth(ZelDateTime(2024, 1, 15)), QDate(2024, 1, 1));
    // 31 days, 310 consumed, scaled to a 30-day month.
    EXPECT_DOUBLE_EQ(ConsumptionPerMonth(2024, 4, 310, ZelDateTime(2024, 3, 1), ZelDateTime(2024, 4, 1)), 300);
    // Swapping the two dates gives the same 300, so the day count does not depend on which date
    // comes first.
    EXPECT_DOUBLE_EQ(ConsumptionPerMonth(2024, 4, 310, ZelDateTime(2024, 4, 1), ZelDateTime(2024, 3, 1)), 300)
        << "order of the dates does not matter";
    // Only whole days count. Twelve hours on one day and 23 hours across midnight both make zero
    // days, and zero days gives -1.
    EXPECT_EQ(ConsumptionPerMonth(2024, 4, 10, ZelDateTime(2024, 4, 1, 8), ZelDateTime(2024, 4, 1, 20)), -1)
        << "same day";
    EXPECT_EQ(ConsumptionPerMonth(2024, 4, 10, ZelDateTime(2024, 4, 1, 8), ZelDateTime(2024, 4, 2, 7)), -1)
        << "a part day does not count";
    // Unknown consumption stays -1.
    EXPECT_EQ(ConsumptionPerMonth(2024, 4, -1, ZelDateTime(2024, 3, 1), ZelDateTime(2024, 4, 1)), -1);
}

// Each row takes the reference month first and then steps a year or a month back from it. April 20
// gives April, so April 2023 and March 2024. April 14 gives March, so March 2023 and February
// 2024. January 15 and February 1 both give January, and the month before falls in 2023.
TEST(ReadingFigures, ComparableMonthsAndConsumption) {
    struct Case {
        QDateTime readingDate;
        QDate lastYear, monthBefore;
    } cases[] = {
        {ZelDateTime(2024, 4, 20), QDate(2023, 4, 1), QDate(2024, 3, 1)},
        {ZelDateTime(2024, 4, 14), QDate(2023, 3, 1), QDate(2024, 2, 1)},
        {ZelDateTime(2024, 1, 15), QDate(2023, 1, 1), QDate(2023, 12, 1)},
        {ZelDateTime(2024, 2, 1), QDate(2023, 1, 1), QDate(2023, 12, 1)},
    };
    for (const Case& c : cases) {
        const TComparableMonths months = ComparableMonths(c.readingDate);
        EXPECT_EQ(months.LastYear, c.lastYear) << c.readingDate.toString().toStdString();
        EXPECT_EQ(months.MonthBefore, c.monthBefore) << c.readingDate.toString().toStdString();
    }
    // ComparableConsumption prefers last year's month and falls back to the month before only when
    // last year's is -1. It divides the chosen figure by the active counters when there is at
    // least one: 600 / 2 = 300.
    EXPECT_EQ(ComparableConsumption(600, 400, 1), 600) << "last year's month first";
    EXPECT_EQ(ComparableConsumption(-1, 400, 1), 400) << "the month before when last year's is unknown";
    EXPECT_EQ(ComparableConsumption(600, 400, 2), 300) << "per active counter";
    EXPECT_EQ(ComparableConsumption(600, 400, 0), 600) << "no active counter: not divided";
    EXPECT_EQ(ComparableConsumption(-1, -1, 2), -1) << "unknown stays unknown";
}

// RelativeValue is current / last, and is 1 when either side is -1 or last is 0. FormatDeviation
// shows (diff - 1) x 100 as a signed whole percent, right-aligned in four characters and capped at
// +999%, so 12 would otherwise be +1100%. IsDeviating flags only a change strictly beyond the
// level, so +20% and -20% stay unflagged at level 20 while +21% is flagged.
TEST(ReadingFigures, RelativeValueAndWarning) {
    struct Case {
        double current, last, diff;
        QString deviation;
        bool flaggedAt20;
    } cases[] = {
        {125, 100, 1.25, " +25%", true}, {80, 100, 0.8, " -20%", false}, {120, 100, 1.2, " +20%", false},
        {121, 100, 1.21, " +21%", true}, {-1, 100, 1, "   0%", false},   {100, -1, 1, "   0%", false},
        {-1, -1, 1, "   0%", false},     {50, 0, 1, "   0%", false},     {1200, 100, 12, "+999%", true},
    };
    for (const Case& c : cases) {
        const double diff = RelativeValue(c.current, c.last);
        EXPECT_DOUBLE_EQ(diff, c.diff) << c.current << "/" << c.last;
        EXPECT_EQ(FormatDeviation(diff), c.deviation) << c.current << "/" << c.last;
        EXPECT_EQ(IsDeviating(diff, 20), c.flaggedAt20) << c.current << "/" << c.last;
    }
    // Ratios whose binary value lies just above the level are not flagged.
    for (double level : {7.0, 10.0, 20.0, 30.0}) {
        // Both directions are checked at each level, one plus the level and one minus the level.
        EXPECT_FALSE(IsDeviating(1 + level / 100, level)) << level;
        EXPECT_FALSE(IsDeviating(1 - level / 100, level)) << level;
    }
}

TEST(ReadingFigures, FormatNumber) {
    // The default locale applies to the whole process. Swedish puts a non-breaking space between
    // thousands and uses a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // -1 formats as an empty text, which is how unknown figures appear.
    EXPECT_EQ(FormatNumber(-1, 2), QString());
    EXPECT_EQ(FormatNumber(1234.5, 2), QString::fromUtf8("1\u00a0234,50"));
    EXPECT_EQ(FormatNumber(0, 0), "0");
    // The time of day is dropped, leaving only the year-month-day text.
    EXPECT_EQ(FormatDate(ZelDateTime(2024, 1, 14, 13, 5)), "2024-01-14") << "the date alone";
    EXPECT_EQ(FormatDate(NullDate()), QString());
    // Resetting the default to the C locale keeps Swedish formatting out of the tests that run
    // after this one.
    QLocale::setDefault(QLocale::c());
}

// Codes without a name, 0 included, get a text that carries the code itself.
TEST(ReadingStatus, NamesAndAllowedSets) {
    EXPECT_EQ(ReadingStatusName(1), "Sparad");
    EXPECT_EQ(ReadingStatusName(6), QString::fromUtf8("Behöver godkännande"));
    EXPECT_EQ(ReadingStatusName(12), QString::fromUtf8("Mätarbytesblankett"));
    EXPECT_EQ(ReadingStatusName(13), QString::fromUtf8("Okänd status (13)"));
    EXPECT_EQ(ReadingStatusName(0), QString::fromUtf8("Okänd status (0)"));
    EXPECT_EQ(ReadingStatusName(rsDeliveryUnconfirmed), QString::fromUtf8("Leverans till Kvarn obekräftad"));
    EXPECT_EQ(ReadingStatusImageIndex(7), 89);
    // Every status has a picture, the pen forms' and an unconfirmed delivery's too.
    EXPECT_EQ(ReadingStatusImageIndex(9), 140);
    EXPECT_EQ(ReadingStatusImageIndex(99), 144);
    // A code without a name has no picture either and gives -1.
    EXPECT_EQ(ReadingStatusImageIndex(13), -1);

    // An operation is allowed only when every status in the selection allows it. An empty
    // selection allows nothing, and a repeated status does no harm.
    struct Case {
        TReadingOperation operation;
        QList<int> selection;
        bool allowed;
    } cases[] = {
        {TReadingOperation::Approve, {2, 6}, true},
        {TReadingOperation::Approve, {2, 7}, false},
        {TReadingOperation::Approve, {4}, true},
        {TReadingOperation::Approve, {}, false},
        {TReadingOperation::SendToKvarn, {7, 7}, true},
        {TReadingOperation::SendToKvarn, {7, 6}, false},
        {TReadingOperation::Remove, {1, 8, 12}, true},
        {TReadingOperation::Remove, {16}, false},
        {TReadingOperation::SendToKvarn, {rsDeliveryUnconfirmed}, false},
        {TReadingOperation::SaveToKvarn, {rsDeliveryUnconfirmed}, false},
    };
    // The operation is streamed as its number to label a failing row.
    for (const Case& c : cases)
        EXPECT_EQ(ReadingOperationAllowed(c.operation, c.selection), c.allowed) << static_cast<int>(c.operation);
}
