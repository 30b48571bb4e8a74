/*
 * Tests the text forms that results travel in: packing single transfer values in three pack
 * versions, result sets rebuilt from transfer text, the check that tells reading SQL from
 * statements with effects, and the texts of typed and currency values. Values are separated by
 * TransferEndMarker, and TransferNullMarker stands for a null, so packing must remove both bytes
 * from the values. The round-trip tests check that for every byte and every version.
 */
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseResult.h"
#include "Zel/Database/ZelSQLStatementKind.h"
#include "Zel/Core/ZelErrors.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// Local copies of the two marker bytes, used to build raw input and to search packed output.
const char nullMarker = TransferNullMarker;
const char endMarker = TransferEndMarker;
}  // namespace

// Version 1 doubles a tilde and writes the markers, the double quote and the backslash as a tilde
// plus a digit. Version 2 writes a tilde as "~0" and leaves the quote alone. Version 3 writes a
// tilde and two hex digits, as in "line~0Abreak", and leaves other text as it is.
TEST(TransferValue, PackedForms) {
    struct Case {
        TPackVersion version;
        QByteArray value, packed;
    } cases[] = {
        {PackVersion1, "~3", "~~3"},
        {PackVersion1, "a\"b\\c", "a~3b~4c"},
        {PackVersion1, QByteArray("x") + endMarker + nullMarker, "x~2~1"},
        {PackVersion2, "~3", "~03"},
        {PackVersion2, QByteArray(1, endMarker) + nullMarker + "\"", "~2~1\""},
        {PackVersion3, "line\nbreak", "line~0Abreak"},
        {PackVersion3, QByteArray("~") + endMarker + nullMarker, "~7E~A7~BD"},
        {PackVersion3, "plain åäö", "plain åäö"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackTransferValue(c.value, c.version), c.packed) << int(c.version) << ' ' << c.value.toStdString();
        EXPECT_EQ(UnPackTransferValue(c.packed, c.version), c.value) << int(c.version) << ' ' << c.value.toStdString();
    }
}

// All 256 byte values, followed by text that looks like escapes, must pack without either marker
// and unpack to exactly the same bytes.
TEST(TransferValue, EveryByteSurvivesEveryVersion) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all += char(i);
    all += "~0~1~2~3~4~~";
    for (TPackVersion version : {PackVersion1, PackVersion2, PackVersion3}) {
        const QByteArray packed = PackTransferValue(all, version);
        EXPECT_FALSE(packed.contains(nullMarker) || packed.contains(endMarker)) << int(version);
        EXPECT_EQ(UnPackTransferValue(packed, version), all) << int(version);
    }
}

TEST(TransferValue, Version3LeavesOtherTildes) {
    // In version 3 a tilde not followed by two hex digits stays literal: "~zz" is not hex, "~4g"
    // has one hex digit, and a trailing "~0" is too short.
    EXPECT_EQ(UnPackTransferValue("~zz ~4g ~0", PackVersion3), "~zz ~4g ~0");
}

TEST(ResultSet, UnpacksRowsWithNulls) {
    // Two fields per row, so four transfer fields make two rows. Field 2 of row 0 is null, while
    // field 1 of row 1 is empty but not null.
    TZelDatabaseResultSet source(2);
    source.AddTransferField(false, "Åsa", PackVersion3);
    source.AddTransferField(true, QByteArray(), PackVersion3);
    source.AddTransferField(false, QByteArray(), PackVersion3);
    source.AddTransferField(false, "a\nb", PackVersion3);

    TZelDatabaseResultSet rows(2);
    // The packed text is copied into a fresh set and unpacked there. Rows count from 0 and fields
    // from 1.
    rows.TransferValue = source.TransferValue;
    rows.UnPackTransferValue(PackVersion3);
    ASSERT_EQ(rows.NumberOfRows(), 2);
    EXPECT_EQ(rows.RowValue(0, 1).toByteArray(), "Åsa");
    EXPECT_TRUE(rows.RowNull(0, 2));
    EXPECT_FALSE(rows.RowNull(1, 1));
    EXPECT_TRUE(rows.RowValue(1, 1).isEmpty());
    EXPECT_EQ(rows.RowValue(1, 2).toByteArray(), "a\nb");
}

TEST(ResultSet, TextWithoutMarkersIsRefused) {
    TZelDatabaseResultSet rows(2);
    // The text after the end marker carries no marker of its own, and the unpacking rejects it
    // with an EZelInternalError.
    rows.TransferValue = QByteArray("value") + endMarker + "no marker";
    try {
        rows.UnPackTransferValue(PackVersion3);
        FAIL() << "no exception";
    } catch (const EZelInternalError& e) {
        EXPECT_EQ(e.Message(), "No delimiter found at all");
    }
}

// Without a fixed field count, a value at field 3 widens the set to three fields, and cells never
// written read as empty.
TEST(ResultSet, RowsWidenWithoutFixedNumberOfFields) {
    TZelDatabaseResultSet rows;
    rows.AddRow();
    rows.AddRowValue(1, QStringLiteral("ett"));
    rows.AddRow();
    rows.AddRowValue(3, QStringLiteral("tre"));
    ASSERT_EQ(rows.NumberOfFields(), 3);
    EXPECT_EQ(rows.RowValue(0, 1).toByteArray(), "ett");
    EXPECT_TRUE(rows.RowValue(0, 3).isEmpty());
    EXPECT_EQ(rows.RowValue(1, 3).toByteArray(), "tre");
}

// Leading spaces, parentheses, a comment and VALUES still count as reading. SELECT INTO, FOR
// UPDATE, RETURNING, a data-changing WITH, a second statement, nextval and a call escape do not.
TEST(StatementKind, OnlyReadingStatementsRunAgain) {
    struct Case {
        const char* sql;
        bool readOnly;
    } cases[] = {
        {"select * from Reading where ReadingID=5", true},
        {"  (SELECT 1)", true},
        {"-- list\nselect a from b", true},
        {"values (1),(2)", true},
        {"select a into copy from b", false},
        {"select * from Reading for update", false},
        {"insert into t values (1) returning id", false},
        {"update t set a=1", false},
        {"with x as (delete from t returning *) select * from x", false},
        {"select 1; delete from t", false},
        {"select nextval('s')", false},
        {"{call GetNextReadingCode( ?)}", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SQLStatementIsReadOnly(QString::fromUtf8(c.sql)), c.readOnly) << c.sql;
}

TEST(DatabaseFormat, TypedValuesReadAsTheServersText) {
    struct Case {
        QDateTime date;
        int microseconds;
        QByteArray text;
    } cases[] = {
        {ZelDateTime(2024, 5, 17, 13, 45, 1, 123), 123000, "2024-05-17 13:45:01.123"},
        {ZelDateTime(2024, 2, 29, 0, 0), 0, "2024-02-29 00:00:00"},
        {ZelDateTime(1970, 1, 1), 5, "1970-01-01 00:00:00.000005"},
        {ZelDateTime(1899, 12, 30), 0, "1899-12-30 00:00:00"},
        {ZelDateTime(1600, 3, 1, 23, 59, 59), 999999, "1600-03-01 23:59:59.999999"},
        {NullDate(), 0, "2100-12-31 00:00:00"},
    };
    for (const Case& c : cases) {
        const QDate d = c.date.date();
        const QTime t = c.date.time();
        TZelFieldValue value;
        value.Kind = TZelColumnKind::DateTime;
        // A DateTime value keeps its time as a microsecond count in Integer. The text drops a zero
        // fraction, uses three digits for whole milliseconds (123000 gives ".123") and six digits
        // otherwise (5 gives ".000005").
        value.Integer = DatabaseMicroseconds(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), c.microseconds);
        EXPECT_EQ(DatabaseValueText(value), c.text);
        // Converting back keeps only whole milliseconds, e.g. 999999 µs becomes 999 ms. The
        // expected value therefore swaps the date's own milliseconds for microseconds / 1000.
        EXPECT_EQ(DatabaseMicrosecondsToDateTime(value.Integer), c.date.addMSecs(c.microseconds / 1000 - t.msec()))
            << c.text.toStdString();
    }
    const struct {
        TZelColumnKind kind;
        std::int64_t integer;
        double number;
        QByteArray text;
    } typed[] = {{TZelColumnKind::Integer, -2147483649LL, 0, "-2147483649"},
                 {TZelColumnKind::Double, 0, 0.1, "0.1"},
                 {TZelColumnKind::Double, 0, 2.5e-7, "2.5e-07"},
                 {TZelColumnKind::Double, 0, 1e300 * 1e300, "Infinity"}};
    for (const auto& c : typed) {
        TZelFieldValue value;
        value.Kind = c.kind;
        value.Integer = c.integer;
        value.Double = c.number;
        EXPECT_EQ(DatabaseValueText(value), c.text);
    }
}

TEST(DatabaseFormat, CurrencyTextsAreExact) {
    const struct {
        TZelCurrency value;
        QByteArray text;
    } cases[] = {{12345678912345, "1234567891.2345"}, {-1, "-0.0001"}, {-10000, "-1.0000"}, {0, "0.0000"},
                 {std::numeric_limits<TZelCurrency>::max(), "922337203685477.5807"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DatabaseCurrencyText(c.value), c.text);
        EXPECT_EQ(DatabaseTextToCurrency(c.text), c.value) << c.text.toStdString();
    }
    // Fewer decimals are accepted ("12.5" is 125000), while text that is not a number, or
    // overflows the range, gives nullopt.
    EXPECT_EQ(DatabaseTextToCurrency("12.5"), 125000);
    EXPECT_EQ(DatabaseTextToCurrency("abc"), std::nullopt);
    EXPECT_EQ(DatabaseTextToCurrency("99999999999999999999"), std::nullopt);
}
