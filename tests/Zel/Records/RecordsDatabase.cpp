#include "RecordsDatabase.h"

#include "Zel/Database/Schema/ZelSchemaRoles.h"
#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "tests/support/TestDatabase.h"

#include <memory>

namespace {
std::unique_ptr<TTestDatabase> gDatabase;
std::unique_ptr<TTestBackEnd> gBackEnd;
}  // namespace

void RecordsDatabaseTest::SetUpTestSuite() {
    gDatabase = std::make_unique<TTestDatabase>(QStringLiteral("records"));
    // The scripts grant to the product role; the test login owns what they create.
    gDatabase->Value(QStringLiteral("do $$ begin create role %1 nologin; exception when duplicate_object or "
                                    "unique_violation then null; end $$")
                         .arg(ZelProductRole()));
    gBackEnd = std::make_unique<TTestBackEnd>(*gDatabase);
    ASSERT_TRUE(gBackEnd->Connected());
    ASSERT_TRUE(TLokraDatabaseInstaller::InstallProductDatabase());
}

void RecordsDatabaseTest::TearDownTestSuite() {
    gBackEnd.reset();
    gDatabase.reset();
}

QStringList RecordsDatabaseTest::HelperConnectionArguments() { return {gDatabase->DSN()}; }

bool ConnectHelperDatabase(const QStringList& arguments) {
    return arguments.size() == 1 && CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(arguments[0], TTestDatabase::Login(), TTestDatabase::Password());
}

QString TableDigest(const QString& table) {
    return GetSQLTextFormat(
        QStringLiteral("select count(*)||':'||coalesce(sum(hashtext(t::text)::bigint),0) from %s t"), table);
}

QStringList CompanionDigests() {
    QStringList digests;
    for (const char* table : {"ZelObject", "ZelACL", "ZelACLInherit", "ZelAccountTypeGroup", "ZelAccount",
                              "ZelACLAction", "ZelUser", "ZelBlob"})
        digests << QString::fromLatin1(table) + u'=' + TableDigest(QString::fromLatin1(table));
    return digests;
}

void MustExecute(const QString& sql) { ASSERT_TRUE(ExecuteSQL(sql)) << sql.toStdString(); }

std::vector<int> IntegerColumn(const QString& sql) {
    std::vector<int> values;
    auto query = OpenQuery(sql);
    for (; !query->EoF(); query->Next()) values.push_back(query->DatabaseField(1)->AsInteger());
    return values;
}
