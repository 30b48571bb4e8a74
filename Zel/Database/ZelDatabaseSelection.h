#pragma once
// What the start-up chose for the database, handed down before the first
// back end is created: the back end, the data-source names, the
// remote-desktop lookup and the web-service database's address and login.
// The database layer reads neither the command line nor the installation
// parameters; GetDatabaseConnectionType, GetDSN and GetAlternateDSN answer
// from this choice. Set on the main thread at start, read by any thread.
#include "Zel/Database/ZelDatabaseModule.h"

#include <QStringList>

// Where the web-service database is and who logs in there. Kept as values
// end to end: a password may hold blanks or begin with "/".
struct TZelRemoteDatabaseLogin {
    QString Protocol;
    QString Host;
    QString Port;
    QString Path;  // without the leading "/"
    QString User;
    QString Password;
    QString Url;              // the whole address, given instead of the parts
    bool TestServer = false;  // the fixed address of a local test server
    // A PEM file of authorities whose certificates the gateway's may be
    // signed by, beside the system's; empty: the system's alone.
    QString CertificateAuthorities;
    bool operator==(const TZelRemoteDatabaseLogin&) const = default;
};

struct TZelDatabaseSelection {
    TZelDatabaseConnectionType ConnectionType = ctODBCPrefetch;
    QString DSN;           // empty: the caller's default
    QString AlternateDSN;  // empty: the caller's default
    // Remote-desktop installations: every user has a data source of his own,
    // found in the directory database under this user name; the directory's
    // login uses the product database's password.
    bool RemoteDesktop = false;
    QString RemoteDesktopUserName;
    QString RemoteDesktopPassword;
    TZelRemoteDatabaseLogin RemoteDatabase;  // for ctWebServices
};

// The choice the switches of a parameter list make: "webservices", "ado",
// "adonet", "odbcprefetch", "odbc" tested in that order (none: the prefetch
// ODBC back end), "dsn", "alternatedsn", "rdp" and "UserName", and the
// web-service database's address: "url", "protocol", "host", "path" and
// "testserver". Its user and password never come from the parameter list.
// directoryPassword: the remote-desktop directory's password.
TZelDatabaseSelection DatabaseSelectionFromParameters(const QStringList& parameters,
                                                      const QString& directoryPassword = QString());

// Hands the choice down; until then the defaults above hold.
void SetZelDatabaseSelection(const TZelDatabaseSelection& selection);
TZelDatabaseSelection ZelDatabaseSelection();

// The remote-desktop data source this thread looked up, forgotten with its back end.
void ForgetRemoteDesktopDSN();
