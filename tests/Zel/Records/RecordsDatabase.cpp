/*
 * Creates one product database per test program, with a back end that stays connected to it, held
 * in file-scope pointers that every suite derived from RecordsDatabaseTest shares, plus SQL
 * helpers that read the tables directly. SetUpTestSuite must run before HelperConnectionArguments,
 * which dereferences gDatabases.
 */
#include "RecordsDatabase.h"

#include "tests/support/ProductTestDatabases.h"

#include <memory>

namespace {
std::unique_ptr<TProductTestDatabases> gDatabases;
std::unique_ptr<TTestBackEnd> gBackEnd;
}  // namespace

void RecordsDatabaseTest::SetUpTestSuite() {
    gDatabases = std::make_unique<TProductTestDatabases>(QStringLiteral("records"));
    gBackEnd = std::make_unique<TTestBackEnd>(gDatabases->Product());
    ASSERT_TRUE(gBackEnd->Connected());
}

void RecordsDatabaseTest::TearDownTestSuite() {
    // The back end was built from gDatabases->Product(), so it is released before the databases.
    gBackEnd.reset();
    gDatabases.reset();
}

QStringList RecordsDatabaseTest::HelperConnectionArguments() { return gDatabases->ConnectionArguments(); }


QString TableDigest(const QString& table) {
    // Yields "rows:hash sum", and coalesce turns an empty table's null sum into "0:0".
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

// A failed ASSERT returns only from this helper, so the calling test goes on; the message carries
// the statement.
void MustExecute(const QString& sql) { ASSERT_TRUE(ExecuteSQL(sql)) << sql.toStdString(); }

std::vector<int> IntegerColumn(const QString& sql) {
    std::vector<int> values;
    auto query = OpenQuery(sql);
    for (; !query->EoF(); query->Next()) values.push_back(query->DatabaseField(1)->AsInteger());
    return values;
}
