#pragma once
// The program users as the gateway checks them: in the users' data source,
// as its role, on the thread of the password checks (ZelGatewayWorker.h),
// so that hashing a password never holds the gateway's event loop. A lost
// connection is made anew at the next check.
#include "Zel/Database/WebService/Gateway/ZelGatewayConfig.h"
#include "Zel/Login/ZelLogin.h"

#include <memory>

class TZelDatabase;

class TZelGatewayUsers {
public:
    explicit TZelGatewayUsers(const TZelGatewayDataSource& users);
    ~TZelGatewayUsers();
    TZelGatewayUsers(const TZelGatewayUsers&) = delete;
    TZelGatewayUsers& operator=(const TZelGatewayUsers&) = delete;

    // The user when the login name and password are right (CheckRemoteUser).
    TZelRemoteUser Check(const QString& loginName, const QString& password);
    // The users' stamps now (RemoteUserStamps); std::nullopt when they cannot be read.
    std::optional<std::map<int, QByteArray>> Stamps(const std::vector<int>& userIDs);

private:
    bool connected();

    TZelGatewayDataSource mUsers;
    std::shared_ptr<TZelDatabase> mDatabase;
};
