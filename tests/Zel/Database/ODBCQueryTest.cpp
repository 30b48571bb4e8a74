// Queries through the real driver: block boundaries, long values, field
// conversions and descriptions, the blob marker, and running a statement again.
#include "ODBCTestDatabase.h"

#include "Zel/Database/ZelODBCColumnBuffers.h"
#include "Zel/Database/ZelSQLWait.h"

namespace {
using ODBCQuery = ODBCTest;

// Walks the rows of "select g, 'rad ' || g from generate_series(1, n)" and checks them.
void expectNumberedRows(int rows) {
    auto query = OpenQueryFormat("select g, 'rad ' || g from generate_series(1, %d) g order by g", rows);
    ASSERT_EQ(query->Count(), rows);
    IZelDatabaseFieldPtr number = query->DatabaseField(1);  // kept across Next
    IZelDatabaseFieldPtr text = query->DatabaseField(2);
    int seen = 0;
    for (query->First(); !query->EoF(); query->Next()) {
        ++seen;
        if (number->AsInteger() != seen || text->AsString() != QStringLiteral("rad %1").arg(seen)) {
            ADD_FAILURE() << "row " << seen << " of " << rows;
            return;
        }
    }
    EXPECT_EQ(seen, rows);
}
}  // namespace

TEST_P(ODBCQuery, BlockBoundaries) {
    const int block = int(TZelODBCColumnBuffers::RowsPerBlock);
    for (int rows : {0, 1, block - 1, block, block + 1}) {
        SCOPED_TRACE(rows);
        expectNumberedRows(rows);
    }
}

TEST_P(ODBCQuery, TwoHundredThousandRows) { expectNumberedRows(200000); }

TEST_P(ODBCQuery, LongValuesComeBackWhole) {
    for (int length : {300, 1 << 20}) {
        auto query = OpenQueryFormat("select repeat('x', %d), 7", length);
        ASSERT_FALSE(query->EoF()) << log.Lines.join('\n').toStdString();
        EXPECT_EQ(query->DatabaseField(1)->AsString().size(), length);
        EXPECT_EQ(query->DatabaseField(2)->AsInteger(), 7);
    }
    // A wide value deep in a later block, between ordinary ones.
    auto query = OpenQuery(
        "select g, case when g in (1200, 1201) then repeat('å', 200000) else 'kort' end, g * 2 "
        "from generate_series(1, 1500) g order by g");
    int seen = 0;
    for (; !query->EoF(); query->Next()) {
        ++seen;
        const QString expected = seen == 1200 || seen == 1201 ? QString(200000, QChar(u'å')) : QStringLiteral("kort");
        ASSERT_EQ(query->DatabaseField(2)->AsString(), expected) << "row " << seen;
        ASSERT_EQ(query->DatabaseField(3)->AsInteger(), seen * 2);
    }
    EXPECT_EQ(seen, 1500);
}

TEST_P(ODBCQuery, FieldConversions) {
    auto query = OpenQuery(
        "select null::int, 0, 1, -1, 5, 'Åsa Öberg'::varchar(20), 2.5::float8, "
        "timestamp '2024-05-17 13:45:01.123', '6f9619ff-8b86-d011-b42d-00c04fc964ff'::uuid, null::text, "
        "null::timestamp, null::float8, true");
    ASSERT_FALSE(query->EoF()) << log.Lines.join('\n').toStdString();
    const bool booleans[] = {false, false, true, false, true};  // NULL and -1 read as false
    for (int column = 1; column <= 5; ++column)
        EXPECT_EQ(query->DatabaseField(column)->AsBoolean(), booleans[column - 1]) << "column " << column;
    EXPECT_EQ(query->DatabaseField(1)->AsInteger(), -1);
    EXPECT_EQ(query->DatabaseField(1)->AsBooleanString(), "Nej");
    EXPECT_EQ(query->DatabaseField(6)->AsString(), "Åsa Öberg");
    EXPECT_EQ(query->DatabaseField(7)->AsFloat(), 2.5);
    EXPECT_EQ(query->DatabaseField(8)->AsDate(), ZelDateTime(2024, 5, 17, 13, 45, 1, 123));
    EXPECT_EQ(query->DatabaseField(9)->AsGUID(), QUuid::fromString(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")));
    EXPECT_TRUE(query->DatabaseField(10)->IsNull());
    EXPECT_EQ(query->DatabaseField(10)->AsString(), "");
    EXPECT_EQ(query->DatabaseField(10)->AsBlobString(), "") << "NULL reads as empty text";
    EXPECT_EQ(query->DatabaseField(11)->AsDate(), NullDate());
    EXPECT_EQ(query->DatabaseField(12)->AsFloat(), -1.0);
    EXPECT_TRUE(query->DatabaseField(13)->AsBoolean());
    EXPECT_THROW(query->DatabaseField(6)->AsInteger(), EZelConvertError);
}

TEST_P(ODBCQuery, ModuleFunctionsWithoutRows) {
    EXPECT_EQ(GetSQLInteger("select 1 where false"), -1);
    EXPECT_EQ(GetSQLText("select 'a' where false"), "");
    EXPECT_EQ(GetSQLDate("select localtimestamp where false"), NullDate());
    EXPECT_FALSE(GetSQLBoolean("select 1 where false"));
    EXPECT_EQ(GetSQLInteger("select count(*) from Thing"), 1) << "count(*) is a bigint";
    TZelQuery query;
    ASSERT_TRUE(query.ExecuteSQL("select ThingID, Name from Thing where false"));
    EXPECT_TRUE(query.EoF());
    EXPECT_EQ(query.Count(), 0);
    EXPECT_EQ(query.NumberOfFields(), 2);
}

TEST_P(ODBCQuery, ColumnDescriptions) {
    TZelQuery query;
    query.NeedDatabaseFieldInfo = true;
    ASSERT_TRUE(query.ExecuteSQL(
        "select 1::int as Nummer, count(*) as Antal, 2.5::float8 as Tal, 'a'::varchar(20) as Kort, 'b'::text as Lang, "
        "localtimestamp::timestamp(3) as Tid, 'c'::char(3) as Tecken, gen_random_uuid() as Guid"));
    struct Case {
        QString name;
        TZelDataType type;
    } cases[] = {{"nummer", dtInteger}, {"antal", dtInteger}, {"tal", dtDouble},  {"kort", dtString},
                 {"lang", dtString},    {"tid", dtDateTime},  {"tecken", dtChar}, {"guid", dtOther}};
    for (int column = 1; column <= 8; ++column) {
        IZelDatabaseFieldInfoPtr info = query.DatabaseFieldInfo(column);
        ASSERT_TRUE(info) << column;
        EXPECT_EQ(info->Name(), cases[column - 1].name);
        EXPECT_EQ(info->DataType(), cases[column - 1].type) << cases[column - 1].name.toStdString();
    }
    EXPECT_EQ(query.DatabaseFieldInfo(4)->Size(), 20);
}

TEST_P(ODBCQuery, BlobMarkerKeepsEveryRow) {
    db->Execute("delete from Blob where BlobID between 1001 and 1003;"
                "insert into Blob(BlobID, Data) values (1001, null), (1002, ''), (1003, '\\x00ff41')");
    auto query = OpenQuery("select Data from Blob where BlobID between 1001 and 1003 order by BlobID --BLOB");
    ASSERT_EQ(query->Count(), 3);
    const QByteArray expected[] = {QByteArray(), QByteArray(), QByteArray("\x00\xff\x41", 3)};
    int row = 0;
    for (query->First(); !query->EoF(); query->Next(), ++row) {
        EXPECT_EQ(query->DatabaseField(1)->IsNull(), row == 0);
        EXPECT_EQ(query->DatabaseField(1)->AsBlobAnsiString(), expected[row]);
    }
    EXPECT_EQ(row, 3);
    EXPECT_EQ(GetSQLBlob("select Data from Blob where BlobID=1001"), QByteArray());
}

TEST_P(ODBCQuery, ExecutionShowsTheWaitCursorOnce) {
    int shown = 0, restored = 0;
    SetSQLWaitHooks({[&] { ++shown; }, [&] { ++restored; }});
    GetSQLInteger("select 1");
    {
        TZelSQLWait wait;
        GetSQLInteger("select 2");
        GetSQLInteger("select 3");
    }
    SetSQLWaitHooks({});
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(restored, 2);
}

TEST_P(ODBCQuery, FailingStatementIsReported) {
    TZelQuery query;
    EXPECT_FALSE(query.ExecuteSQL("select 1/0"));
    EXPECT_TRUE(query.EoF());
    EXPECT_TRUE(log.Contains("State=\"22012\"")) << log.Lines.join('\n').toStdString();
}

TEST_P(ODBCQuery, ErrorInALaterBlockFailsTheResult) {
    TZelQuery query;
    const bool ok = query.ExecuteSQL("select 10 / (2000 - g) from generate_series(1, 3000) g");
    if (!Streaming()) {
        EXPECT_FALSE(ok) << "a partial result is not a success";
        EXPECT_EQ(query.Count(), 0);
    } else {
        while (!query.EoF()) query.Next();
    }
    EXPECT_TRUE(log.Contains("State=\"22012\"")) << log.Lines.join('\n').toStdString();
}

TEST_P(ODBCQuery, RunningAgainOnlyWhenHarmless) {
    auto reading = OpenQuery("select g from generate_series(1, 3) g");
    reading->EoF();
    reading->Next();
    EXPECT_EQ(reading->Count(), 3);
    reading->First();
    EXPECT_EQ(reading->DatabaseField(1)->AsInteger(), 1);

    // Rows in memory (prefetch) count and rewind freely; a streaming statement
    // that may change data is not run again.
    auto inserting = OpenQuery("insert into Note(Text) values ('en gång') returning NoteID");
    ASSERT_FALSE(inserting->EoF());
    inserting->Next();
    EXPECT_EQ(inserting->Count(), Streaming() ? 0 : 1);
    inserting->First();
    EXPECT_EQ(inserting->EoF(), Streaming());
    EXPECT_EQ(log.Contains("First och Count"), Streaming()) << log.Lines.join('\n').toStdString();
    EXPECT_EQ(GetSQLInteger("select count(*) from Note where Text='en gång'"), 1) << "the insert ran once";
    db->Execute("delete from Note");
}

INSTANTIATE_ODBC_TEST(ODBCQuery);
