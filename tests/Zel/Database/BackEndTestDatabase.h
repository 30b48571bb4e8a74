#pragma once
// The test database of the back-end tests and a fixture that runs each test
// on the calling thread's back end of one kind, connected to that database,
// with the errors going into a test log.
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Core/ZelErrors.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline const char* BackEndTestSetupSql = R"SQL(
create function EchoInteger(p int, out o int, out wasNull int) language sql as 'select p, (p is null)::int';
create function EchoBoolean(p int, out o int, out wasNull int) language sql as 'select p, (p is null)::int';
create function EchoDouble(p double precision, out o double precision, out wasNull int)
  language sql as 'select p, (p is null)::int';
create function EchoCurrency(p numeric(19,4), out o numeric(19,4), out wasNull int)
  language sql as 'select p, (p is null)::int';
create function EchoText(p text, out o text, out wasNull int) language sql as 'select p, (p is null)::int';
create function EchoGuid(p uuid, out o uuid, out wasNull int) language sql as 'select p, (p is null)::int';
create function EchoDate(p timestamp(3), out o timestamp(3), out wasNull int)
  language sql as 'select p, (p is null)::int';
create function TextLength(p text, out characters int) language sql as 'select length(p)';
create function LongText(n int, out t text) language sql as $$ select repeat('ö', n) $$;

create table Blob(BlobID serial primary key, Data bytea);
create function InsertBlob(p bytea, out BlobID int, out bytes int, out md5 text)
  language sql as 'insert into Blob(Data) values (p) returning BlobID, length(p), md5(p)';

create table Thing(ThingID int primary key, Name text, Amount int, Changed timestamp(3));
insert into Thing values (1, 'Första', 10, '2024-05-17 13:45:01.123');
create function FetchThing(pThingID int, out Name text, out Amount int, out Changed timestamp(3))
  language plpgsql as $$ begin
    select t.Name, t.Amount, t.Changed into Name, Amount, Changed from Thing t where t.ThingID = pThingID;
  end $$;
create function ListThings(pFromID int) returns table(ThingID int, Name text)
  language sql as 'select ThingID, Name from Thing where ThingID >= pFromID order by ThingID';

create table Note(NoteID serial primary key, Text text);
)SQL";

// The back ends, each reached its own way.
enum class TBackEndKind { Streaming, Prefetch, Libpq };

inline std::string BackEndName(const ::testing::TestParamInfo<TBackEndKind>& info) {
    switch (info.param) {
    case TBackEndKind::Streaming: return "Streaming";
    case TBackEndKind::Prefetch: return "Prefetch";
    case TBackEndKind::Libpq: return "Libpq";
    }
    return "Unknown";
}

// The data source of the libpq back end for a test database: "server:database",
// the server as host and port.
inline QString LibpqDataSource(const TTestDatabase& database) {
    return TTestDatabase::Server().replace(u':', u',') + u':' + database.Name();
}

// The calling thread's back end of a kind, connected to a test database
// (Connected tells), with its errors in log; closed and freed at the end.
class TKindBackEnd {
public:
    TKindBackEnd(const TTestDatabase& database, TBackEndKind kind, TTestLog& log) {
        switch (kind) {
        case TBackEndKind::Streaming: mBackEnd.emplace(ctODBC); break;
        case TBackEndKind::Prefetch: mBackEnd.emplace(ctODBCPrefetch); break;
        case TBackEndKind::Libpq: mBackEnd.emplace(ctADO); break;
        }
        SetZelLogErrors(&log);
        mConnected = MakeDatabaseConnection(DataSource(database, kind), TTestDatabase::Login(), TTestDatabase::Password());
    }
    bool Connected() const { return mConnected; }
    // What the kind's back end connects to for the database.
    static QString DataSource(const TTestDatabase& database, TBackEndKind kind) {
        return kind == TBackEndKind::Libpq ? LibpqDataSource(database) : database.DSN();
    }

private:
    std::optional<TTestBackEnd> mBackEnd;
    bool mConnected = false;
};

class BackEndTest : public ::testing::TestWithParam<TBackEndKind> {
protected:
    static void SetUpTestSuite() { db = std::make_unique<TTestDatabase>("backend", BackEndTestSetupSql); }
    static void TearDownTestSuite() { db.reset(); }

    void SetUp() override {
        backEnd.emplace(*db, GetParam(), log);
        ASSERT_TRUE(backEnd->Connected()) << log.Lines.join('\n').toStdString();
    }
    void TearDown() override { backEnd.reset(); }

    bool Streaming() const { return GetParam() == TBackEndKind::Streaming; }
    QString DataSource() const { return TKindBackEnd::DataSource(*db, GetParam()); }

    static inline std::unique_ptr<TTestDatabase> db;
    TTestLog log;
    std::optional<TKindBackEnd> backEnd;
};

// The ODBC back ends' own behaviour (their texts, data sources, buffers).
using ODBCTest = BackEndTest;

#define INSTANTIATE_ODBC_TEST(fixture)                                                                   \
    INSTANTIATE_TEST_SUITE_P(BackEnds, fixture,                                                          \
                             ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Streaming), BackEndName)

// What every back end does alike.
#define INSTANTIATE_BACK_END_TEST(fixture)                                                               \
    INSTANTIATE_TEST_SUITE_P(BackEnds, fixture,                                                          \
                             ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Streaming,         \
                                               TBackEndKind::Libpq),                                    \
                             BackEndName)
