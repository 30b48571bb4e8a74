/*
 * Prepares, once per suite, a product test database loaded with a small data set. It installs a
 * back end that counts statements and connects this thread through it to the main and the
 * alternate database. Each test then drops the cached user info and logs in as Anna. Teardown
 * closes the connections and frees the back end and the databases in the reverse order. A separate
 * function connects helper processes without the fixture.
 */
#include "TreeRecordFixture.h"

#include "Zel/Core/InstallationParameters.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/CurrentUserID.h"

namespace {
// Users 5 and 6, with ACL entries on nodes 500 and 501. The routes are sorted by the children
// tests. The notes sit at day and month boundaries, with one of another table type and one without
// a date. The date index is for the plan test. The next-key counters are forced to 100 even when
// their rows already exist.
const char* const kDataSet = R"sql(
insert into ZelUser (ZelUserID, LoginName, FirstName, LastName) values
    (5, 'anna', 'Anna', 'Ek'), (6, 'bertil', 'Bertil', 'Al');
insert into ZelGroupUser (AGroupID, AUserID) values (-77, 5);
insert into ZelACL (ACLNodeCode, AccessCode, AUserID) values (500, 1, 5), (501, 0, -77);
insert into ZelGroup (AGroupID, Name, OwnerUserID) values (-10, 'Västra', 5), (-11, 'Östra', 5), (-12, 'Centrum', 5);
insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name) values
    (1, 7, 0, 'Beta'), (2, 7, 0, 'alfa'), (3, 7, 0, 'Alfa'), (4, 8, 0, 'Gamma');
insert into ZelJournal (ZelJournalCode, TableTypeCode, TableCode, OwnerUserID, Subject, Name, CreateDate) values
    (1, 120, 1, 5, 'Larm', 'a', '2023-05-03 10:00'),
    (2, 120, 1, 5, '', 'b', '2023-05-03 23:59:59.999'),
    (3, 120, 1, 5, '', 'c', '2023-05-04 00:00'),
    (4, 120, 1, 5, '', 'd', '2024-01-31 12:00'),
    (5, 120, 1, 5, '', 'e', '2024-02-01 00:00'),
    (6, 121, 1, 5, 'Larm', 'other table', '2022-06-01 00:00'),
    (7, 120, 1, 5, '', 'no date', null);
create index TreeTestJournalDate on ZelJournal (CreateDate);
insert into NextKeyValue (NextKeyObject, NextKey, TableName, ColumnName) values
    (120, 100, 'ZelRoute', 'ZelRouteCode'), (149, 100, 'ZelJournal', 'ZelJournalCode')
    on conflict (NextKeyObject) do update set NextKey = 100;
-- A secured table of the tests' own: rows with companion rows (type 250).
create table TreeTestThing (ThingCode integer primary key, Name varchar(50));
grant all on TreeTestThing to lokra;
)sql";
}  // namespace

void TTreeRecordTest::SetUpTestSuite() {
    sDatabases = std::make_unique<TProductTestDatabases>(QStringLiteral("tree"));
    // The data is loaded through the test database object before any connection goes through the
    // back end.
    sDatabases->Execute(QString::fromUtf8(kDataSet));
    sBackEnd = std::make_shared<TCountingBackEnd>();
    const TInstallationParameters& parameters = InstallationParameters();
    // The back end is installed first, since the connections below are made through it; a failure
    // stops the suite's setup.
    ASSERT_TRUE(UseZelDatabase(sBackEnd));
    ASSERT_TRUE(MakeDatabaseConnection(sDatabases->DSN(), parameters.DatabaseLogin, parameters.DatabasePassword));
    ASSERT_TRUE(MakeAlternateDatabaseConnection(sDatabases->KvarnDSN(), parameters.KvarnLogin,
                                                parameters.KvarnPassword));
}

void TTreeRecordTest::TearDownTestSuite() {
    // The alternate connection is closed before the back end goes, the reverse of the setup order.
    CloseAlternateDatabaseConnection();
    FreeZelDatabase();
    // The back end is released before the databases it was connected to.
    sBackEnd.reset();
    sDatabases.reset();
}

void TTreeRecordTest::SetUp() {
    // Freeing the user cache ends its session: the user logs in after it.
    FreeUserInfo();
    // Every test starts logged in as Anna, user 5, who owns most rows of the data set.
    SetCurrentUserID(kUserAnna);
}

// This creates a plain prefetch back end with no counting, for a process that runs no fixture and
// has no back end of its own.
bool ConnectTreeRecordHelper(const QString& dsn) {
    const TInstallationParameters& parameters = InstallationParameters();
    return CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(dsn, parameters.DatabaseLogin, parameters.DatabasePassword);
}
