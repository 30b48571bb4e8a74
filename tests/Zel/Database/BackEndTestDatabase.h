#pragma once
// The test database of the back-end tests and a fixture that runs each test
// on the calling thread's back end of one kind, connected to that database,
// with the errors going into a test log.
#include "GatewayProcess.h"

#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "Zel/Database/ZelDatabaseSelection.h"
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

create table ZelUser(ZelUserID int primary key, LoginName varchar(100), DisableLogin int, PasswordType int,
                     Password varchar(100), Administrator int);
)SQL";

// The back ends, each reached its own way: the web service through a gateway
// in front of the test database, as the user RemoteUser.
enum class TBackEndKind { Streaming, Prefetch, Libpq, WebService };

inline const QString RemoteUser = QStringLiteral("fjärranvändare");
inline const QString RemotePassword = QStringLiteral("fjärr|lösen ord;");

inline std::string BackEndName(const ::testing::TestParamInfo<TBackEndKind>& info) {
    switch (info.param) {
    case TBackEndKind::Streaming: return "Streaming";
    case TBackEndKind::Prefetch: return "Prefetch";
    case TBackEndKind::Libpq: return "Libpq";
    case TBackEndKind::WebService: return "WebService";
    }
    return "Unknown";
}

// The data source of the libpq back end for a test database: "server:database",
// the server as host and port.
inline QString LibpqDataSource(const TTestDatabase& database) {
    return TTestDatabase::Server().replace(u':', u',') + u':' + database.Name();
}

// The web-service back end's choice: the gateway's address and the remote user.
inline TZelDatabaseSelection WebServiceSelection(const QString& url, const QString& user = RemoteUser,
                                                 const QString& password = RemotePassword) {
    TZelDatabaseSelection selection;
    selection.ConnectionType = ctWebServices;
    selection.RemoteDatabase.Url = url;
    selection.RemoteDatabase.User = user;
    selection.RemoteDatabase.Password = password;
    return selection;
}

// The calling thread's back end of a kind, connected to a test database
// (Connected tells), with its errors in log; closed and freed at the end.
// The web service goes through gateway.
class TKindBackEnd {
public:
    TKindBackEnd(const TTestDatabase& database, TBackEndKind kind, TTestLog& log,
                 const TGatewayProcess* gateway = nullptr) {
        switch (kind) {
        case TBackEndKind::Streaming: mBackEnd.emplace(ctODBC); break;
        case TBackEndKind::Prefetch: mBackEnd.emplace(ctODBCPrefetch); break;
        case TBackEndKind::Libpq: mBackEnd.emplace(ctADO); break;
        case TBackEndKind::WebService:
            RegisterZelDatabaseWebServices();
            SetZelDatabaseSelection(WebServiceSelection(gateway->Url()));
            mBackEnd.emplace(ctWebServices);
            break;
        }
        SetZelLogErrors(&log);
        mConnected =
            MakeDatabaseConnection(DataSource(database, kind), TTestDatabase::Login(), TTestDatabase::Password());
    }
    ~TKindBackEnd() {
        mBackEnd.reset();
        SetZelDatabaseSelection(TZelDatabaseSelection());
    }
    TKindBackEnd(const TKindBackEnd&) = delete;
    TKindBackEnd& operator=(const TKindBackEnd&) = delete;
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
    static void SetUpTestSuite() {
        db = std::make_unique<TTestDatabase>("backend", BackEndTestSetupSql);
        AddRemoteUser(*db, RemoteUser, RemotePassword);
    }
    static void TearDownTestSuite() {
        gateway.reset();
        db.reset();
    }

    void SetUp() override {
        if (GetParam() == TBackEndKind::WebService && !gateway) gateway = std::make_unique<TGatewayProcess>(*db);
        backEnd.emplace(*db, GetParam(), log, gateway.get());
        ASSERT_TRUE(backEnd->Connected()) << log.Lines.join('\n').toStdString();
    }
    void TearDown() override { backEnd.reset(); }

    bool Streaming() const { return GetParam() == TBackEndKind::Streaming; }
    bool WebService() const { return GetParam() == TBackEndKind::WebService; }
    QString DataSource() const { return TKindBackEnd::DataSource(*db, GetParam()); }

    static inline std::unique_ptr<TTestDatabase> db;
    static inline std::unique_ptr<TGatewayProcess> gateway;  // for the web service, started on first use
    TTestLog log;
    std::optional<TKindBackEnd> backEnd;
};

// Walks the rows of "select g, 'rad ' || g from generate_series(1, rows)",
// with the field objects kept across Next, and checks each.
inline void ExpectNumberedRows(int rows) {
    auto query = OpenQueryFormat("select g, 'rad ' || g from generate_series(1, %d) g order by g", rows);
    ASSERT_EQ(query->Count(), rows);
    ASSERT_EQ(query->NumberOfFields(), 2) << "fields also without rows";
    IZelDatabaseFieldPtr number = query->DatabaseField(1);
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

// The ODBC back ends' own behaviour (their texts, data sources, buffers).
using ODBCTest = BackEndTest;

#define INSTANTIATE_ODBC_TEST(fixture)                                                                              \
    INSTANTIATE_TEST_SUITE_P(BackEnds, fixture, ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Streaming), \
                             BackEndName)

// What every back end does alike.
#define INSTANTIATE_BACK_END_TEST(fixture)                                                                           \
    INSTANTIATE_TEST_SUITE_P(BackEnds, fixture,                                                                      \
                             ::testing::Values(TBackEndKind::Prefetch, TBackEndKind::Streaming, TBackEndKind::Libpq, \
                                               TBackEndKind::WebService),                                            \
                             BackEndName)
