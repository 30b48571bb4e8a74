#pragma once
// The database gateway's configuration file (lokra-db-gateway --config FILE),
// which holds the database credentials: the file is refused unless only its
// owner may read or write it. An INI file; every section but [Gateway] is a
// data source the gateway serves, by the name clients give it:
//
//   [Gateway]
//   UsersDataSource=Lokra        ; where the program users are checked (default: the only data source)
//   StatementTimeout=60          ; seconds a statement may run
//   ...                          ; the other limits of TZelGatewayLimits, by their names
//
//   [Lokra]
//   DataSource=Lokra             ; the ODBC data source (default: the section's name)
//   Role=Lokra                   ; the role every program user of the data source works as
//   Password=...
//   AdministratorRole=...        ; optional: the role of the program's administrators
//   AdministratorPassword=...
//
// DataSource may also be a connection string, in double quotes.
// A value that holds ";" (a comment otherwise), "=" or quotes goes in double
// quotes. A client never names a role: the gateway maps the program user that
// logged in to the data source's role. A data source without a role and its
// password is refused.
#include <QString>

#include <chrono>
#include <map>
#include <optional>

struct TZelGatewayLimits {
    std::chrono::seconds StatementTimeout{60};
    qint64 MaxResultSize = qint64(256) * 1024 * 1024;  // bytes of a packed result (MaxResultMiB)
    std::chrono::seconds IdleTimeout{30 * 60};         // a session without requests
    std::chrono::seconds SessionLifetime{12 * 3600};   // a session at all
    std::chrono::seconds UserCheckInterval{30};        // disabled users and changed passwords
    int MaxSessions = 256;
    int MaxSessionsPerUser = 16;
    int MaxConnections = 256;
    int MaxConnectionsPerAddress = 32;
    std::chrono::seconds HeaderTimeout{10};
    std::chrono::seconds BodyTimeout{120};
    std::chrono::seconds IdleConnectionTimeout{60};
    qint64 MaxRequestWithoutSession = 64 * 1024;  // bytes of a request body (MaxRequestKiB)
    int FreeFailedLoginsPerUser = 3;              // then each failure doubles the wait
    int FreeFailedLoginsPerAddress = 20;
    std::chrono::seconds MaxLoginWait{300};
};

struct TZelGatewayRole {
    QString Name;
    QString Password;
};

struct TZelGatewayDataSource {
    QString DataSource;  // what the gateway connects to
    TZelGatewayRole Role;
    std::optional<TZelGatewayRole> AdministratorRole;
    // The role of a program user.
    const TZelGatewayRole& RoleOf(bool administrator) const {
        return administrator && AdministratorRole ? *AdministratorRole : Role;
    }
};

struct TZelGatewayConfig {
    TZelGatewayLimits Limits;
    QString UsersDataSource;
    // By the name clients give, compared without regard to case.
    std::map<QString, TZelGatewayDataSource> DataSources;

    // The data source a client names; null when it is not served.
    const TZelGatewayDataSource* Find(const QString& name) const;
    const TZelGatewayDataSource& Users() const { return *Find(UsersDataSource); }

    // Reads a file; std::nullopt with the reason in error.
    static std::optional<TZelGatewayConfig> Read(const QString& fileName, QString& error);
};
