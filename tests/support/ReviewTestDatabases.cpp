#include "tests/support/ReviewTestDatabases.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"
#include "Zel/Database/Schema/ZelSchemaRoles.h"

#include <stdexcept>

namespace {
// The group roles the installation scripts grant to. Only created when
// missing: the login roles and their passwords are other tests' business.
void ensureRoles(const TTestDatabase& database) {
    for (const QString& role : {ZelProductRole().toLower(), ZelKvarnRole().toLower()})
        database.Value(QStringLiteral("do $$ begin create role %1 nologin; "
                                      "exception when duplicate_object or unique_violation then null; end $$")
                           .arg(QuoteSQLIdentifier(role)));
}

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}
}  // namespace

TReviewTestDatabases::TReviewTestDatabases()
    : mProduct(std::make_unique<TTestDatabase>(QStringLiteral("review_product"))),
      mKvarn(std::make_unique<TTestDatabase>(QStringLiteral("review_kvarn"))),
      mBackEnd(std::make_shared<TCountingBackEnd>()) {
    ensureRoles(*mProduct);
    require(UseZelDatabase(mBackEnd), "cannot create the back end");
    require(MakeDatabaseConnection(mProduct->DSN(), TTestDatabase::Login(), TTestDatabase::Password()),
            "cannot connect to the product database");
    require(TLokraDatabaseInstaller::InstallProductDatabase(), "cannot install the product database");
    require(MakeAlternateDatabaseConnection(mKvarn->DSN(), TTestDatabase::Login(), TTestDatabase::Password()),
            "cannot connect to the back-office database");
    TZelAlternateConnection backOffice;
    require(TLokraDatabaseInstaller::InstallKvarnSchema(), "cannot install the back-office database");
}

TReviewTestDatabases::~TReviewTestDatabases() {
    CloseAlternateDatabaseConnection();
    CloseDatabaseConnection();
    FreeZelDatabase();
}

QStringList TReviewTestDatabases::ConnectionArguments() const { return {mProduct->DSN(), mKvarn->DSN()}; }

bool TReviewTestDatabases::Connect(const QStringList& connectionArguments) {
    return connectionArguments.size() == 2 && CreateZelDatabase(ctODBCPrefetch) &&
           MakeDatabaseConnection(connectionArguments[0], TTestDatabase::Login(), TTestDatabase::Password()) &&
           MakeAlternateDatabaseConnection(connectionArguments[1], TTestDatabase::Login(), TTestDatabase::Password());
}
