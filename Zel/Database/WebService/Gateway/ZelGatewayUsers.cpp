/*
 * Checks program users and reads their stamps through one prefetch ODBC connection to the users'
 * data source, made on first use. Each call first makes sure the connection answers, making it
 * anew when it does not.
 */
#include "Zel/Database/WebService/Gateway/ZelGatewayUsers.h"

#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Database/ZelDatabaseModule.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcGateway)

TZelGatewayUsers::TZelGatewayUsers(const TZelGatewayDataSource& users) : mUsers(users) {}

TZelGatewayUsers::~TZelGatewayUsers() {
    if (!mDatabase) return;
    const TZelDatabaseScope scope(mDatabase);
    mDatabase->CloseDatabaseConnection();
    mDatabase->Finish();
}

// A held connection is probed with select 1; when that fails it is dropped and a new one is tried,
// and on failure none is kept, so the next call tries again.
bool TZelGatewayUsers::connected() {
    if (mDatabase) {
        const TZelDatabaseScope scope(mDatabase);
        if (GetSQLInteger(QStringLiteral("select 1")) == 1) return true;
        mDatabase->CloseDatabaseConnection();
        mDatabase->Finish();
        mDatabase.reset();
    }
    std::shared_ptr<TZelDatabase> database = CreateZelDatabaseBackEnd(ctODBCPrefetch);
    if (!database) return false;
    const TZelDatabaseScope scope(database);
    if (!database->Init() ||
        !database->MakeDatabaseConnection(mUsers.DataSource, mUsers.Role.Name, mUsers.Role.Password)) {
        qCWarning(lcGateway) << "cannot connect to the users' data source";
        database->Finish();
        return false;
    }
    mDatabase = std::move(database);
    return true;
}

TZelRemoteUser TZelGatewayUsers::Check(const QString& loginName, const QString& password) {
    // No connection: a default TZelRemoteUser.
    if (!connected()) return TZelRemoteUser();
    const TZelDatabaseScope scope(mDatabase);
    return CheckRemoteUser(loginName, password);
}

std::optional<std::map<int, QByteArray>> TZelGatewayUsers::Stamps(const std::vector<int>& userIDs) {
    if (!connected()) return std::nullopt;
    const TZelDatabaseScope scope(mDatabase);
    return RemoteUserStamps(userIDs);
}
