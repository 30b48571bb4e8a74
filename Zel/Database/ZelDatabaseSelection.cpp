/*
 * Keeps the start-up's database choice in one process-wide copy behind a mutex and answers
 * data-source questions from it. DatabaseSelectionFromParameters turns switches into a
 * TZelDatabaseSelection, and SetZelDatabaseSelection stores it. GetDatabaseConnectionType, GetDSN
 * and GetAlternateDSN each read a fresh copy through ZelDatabaseSelection. In remote-desktop mode
 * GetDSN instead looks up the user's data source in the directory database and caches it per
 * thread until ForgetRemoteDesktopDSN clears it.
 */
#include "Zel/Database/ZelDatabaseSelection.h"

#include "Zel/Database/ZelODBCDataSource.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelProgram.h"

#include <mutex>

namespace {
std::mutex gSelectionMutex;
TZelDatabaseSelection gSelection;

// Per-thread cache of the looked-up data source. Empty means either not looked up yet or the last
// lookup failed, so the next GetDSN tries again.
thread_local QString tRemoteDesktopDSN;

// Precedence is the chosen name, then the caller's default, then the program name. For example, an
// empty DSN with the default "Main" gives "Main".
QString defaultName(const QString& value, const QString& defaultDSN) {
    if (!value.isEmpty()) return value;
    if (!defaultDSN.isEmpty()) return defaultDSN;
    return GetProgramName();
}

// Remote-desktop installations: every user has a data source of his own,
// looked up in the directory database.
QString remoteDesktopDSN(const TZelDatabaseSelection& selection) {
    if (!tRemoteDesktopDSN.isEmpty()) return tRemoteDesktopDSN;
    ShowMessageDialog(QStringLiteral("rdp"));
    // A failed connection returns empty without caching, so the lookup is retried on the next
    // call.
    if (!MakeDatabaseConnection(QStringLiteral("ZelRDPProduktion"), QStringLiteral("ZelRDP"),
                                selection.RemoteDesktopPassword)) {
        ShowMessageDialog(QStringLiteral("Kan inte ansluta till datakällan ZelRDP"));
        return QString();
    }
    const QString& userName = selection.RemoteDesktopUserName;
    ShowMessageDialog(QStringLiteral("username=") + userName);
    QString result;
    {
        // The inner block ends the query before CloseDatabaseConnection runs below.
        auto query = OpenQueryFormat(
            QStringLiteral("select DataSource,ServerName,LoginName,Password from UserProgramDSN "
                           "where UserName=%s and ProgramName=%s"),
            QuotedSQLText(userName), QuotedSQLText(GetProgramName()));
        if (query->EoF()) {
            ShowMessageDialog(QStringLiteral("hittar inte användaren i ZelRDP"));
        } else {
            // Fields are numbered from 1, and the fourth column, the password, is not read.
            const QString dsn = query->DatabaseField(1)->AsString();
            const QString serverName = query->DatabaseField(2)->AsString();
            const QString loginName = query->DatabaseField(3)->AsString();
            const QString defaultDatabase = QStringLiteral("ZelTestDatabase2");
            // The password column is read by the statement but never shown.
            ShowMessageDialog(Format(QStringLiteral("thisDSN=%s, thisServerName=%s, thisLoginName=%s, "
                                                    "thisPassword=%s, thisDefaultDatabase=%s"),
                                     dsn, serverName, loginName, QStringLiteral("********"), defaultDatabase));
            // The data source is registered locally only when it does not exist yet.
            if (!DSNExists(dsn)) RegisterSQLServerDSN(serverName, dsn, defaultDatabase, false);
            tRemoteDesktopDSN = dsn;
            result = dsn;
        }
    }
    CloseDatabaseConnection();
    return result;
}
}  // namespace

TZelDatabaseSelection DatabaseSelectionFromParameters(const QStringList& parameters,
                                                      const QString& directoryPassword) {
    TZelDatabaseSelection selection;
    const auto has = [&](const char* name) { return HasSwitch(parameters, QLatin1String(name)); };
    // The first switch found in this order wins: with both "ado" and "odbc" the back end is ctADO,
    // and with none the default ctODBCPrefetch stays.
    if (has("webservices")) selection.ConnectionType = ctWebServices;
    else if (has("ado")) selection.ConnectionType = ctADO;
    else if (has("adonet")) selection.ConnectionType = ctADONET;
    else if (has("odbcprefetch")) selection.ConnectionType = ctODBCPrefetch;
    else if (has("odbc")) selection.ConnectionType = ctODBC;
    selection.DSN = SwitchValue(parameters, QStringLiteral("dsn"));
    selection.AlternateDSN = SwitchValue(parameters, QStringLiteral("alternatedsn"));
    selection.RemoteDesktop = has("rdp");
    selection.RemoteDesktopUserName = SwitchValue(parameters, QStringLiteral("UserName"));
    selection.RemoteDesktopPassword = directoryPassword;
    TZelRemoteDatabaseLogin& remote = selection.RemoteDatabase;
    remote.Url = SwitchValue(parameters, QStringLiteral("url"));
    remote.Protocol = SwitchValue(parameters, QStringLiteral("protocol"));
    remote.Host = SwitchValue(parameters, QStringLiteral("host"));
    remote.Path = SwitchValue(parameters, QStringLiteral("path"));
    // Only one leading slash is removed: "/api" becomes "api", and "//api" becomes "/api".
    if (remote.Path.startsWith(u'/')) remote.Path.remove(0, 1);
    remote.TestServer = has("testserver");
    return selection;
}

void SetZelDatabaseSelection(const TZelDatabaseSelection& selection) {
    const std::lock_guard lock(gSelectionMutex);
    gSelection = selection;
}

TZelDatabaseSelection ZelDatabaseSelection() {
    const std::lock_guard lock(gSelectionMutex);
    // Returns a copy taken under the lock, so a caller never sees a half-assigned selection.
    return gSelection;
}

TZelDatabaseConnectionType GetDatabaseConnectionType() { return ZelDatabaseSelection().ConnectionType; }

QString GetDSN(const QString& defaultDSN) {
    const TZelDatabaseSelection selection = ZelDatabaseSelection();
    // Remote desktop overrides both the DSN switch and the caller's default, and a failed lookup
    // yields an empty name rather than a fallback.
    if (selection.RemoteDesktop) return remoteDesktopDSN(selection);
    return defaultName(selection.DSN, defaultDSN);
}

QString GetAlternateDSN(const QString& defaultDSN) {
    return defaultName(ZelDatabaseSelection().AlternateDSN, defaultDSN);
}

void ForgetRemoteDesktopDSN() { tRemoteDesktopDSN.clear(); }
