// lokra-db-gateway: the database web service (IZelDatabaseWebServices), so
// that LokraAdmin runs on a workstation that reaches only this gateway
// (switch "webservices", or RemoteDatabaseUser in the installation file).
//
//   lokra-db-gateway --port N --dsn NAME [--alternatedsn NAME ...]
//                    [--listen ADDRESS] [--certificate FILE --key FILE]
//                    [--path PATH] [--idle-timeout SECONDS]
//
// Sessions may connect to the data sources --dsn and --alternatedsn name,
// with the login their client sends. Users are checked in the database of
// --dsn, reached with the installation file's DatabaseLogin (as lokra-db
// reaches it). The first line on stdout is the port listened on.
#include "Zel/Database/WebService/Gateway/ZelDatabaseGateway.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Login/ZelLogin.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {
int fail(const QString& text) {
    std::fprintf(stderr, "lokra-db-gateway: %s\n", text.toUtf8().constData());
    return 1;
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(GetProgramVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("LokraAdmins databasgateway (IZelDatabaseWebServices)"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Porten (0: en ledig)."), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption dsn(QStringLiteral("dsn"), QStringLiteral("Produktdatabasens datakälla; användarna kontrolleras där."),
                                 QStringLiteral("NAME"));
    const QCommandLineOption alternate(QStringLiteral("alternatedsn"),
                                       QStringLiteral("Ytterligare en datakälla som sessionerna får ansluta till."),
                                       QStringLiteral("NAME"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Adressen att lyssna på."),
                                    QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption certificate(QStringLiteral("certificate"), QStringLiteral("TLS-certifikat (PEM)."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Certifikatets privata nyckel (PEM)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("Tjänstens sökväg."), QStringLiteral("PATH"),
                                  ZelDatabaseWebServicesDefaultPath());
    const QCommandLineOption idle(QStringLiteral("idle-timeout"),
                                  QStringLiteral("Sekunder innan en oanvänd session avslutas."), QStringLiteral("SECONDS"),
                                  QStringLiteral("1800"));
    parser.addOptions({port, dsn, alternate, listen, certificate, key, path, idle});
    parser.process(app);
    if (!parser.isSet(dsn)) return fail(QStringLiteral("--dsn saknas"));

    bool ok = false;
    const int idleSeconds = parser.value(idle).toInt(&ok);
    if (!ok || idleSeconds <= 0) return fail(QStringLiteral("--idle-timeout ska vara ett positivt antal sekunder"));
    const quint16 portNumber = quint16(parser.value(port).toUInt(&ok));
    if (!ok) return fail(QStringLiteral("--port ska vara ett portnummer"));
    const QHostAddress address(parser.value(listen));
    if (address.isNull()) return fail(QStringLiteral("--listen ska vara en IP-adress"));

    // The users' database, for the login check of every session.
    const TInstallationParameters& installation = InstallationParameters();
    if (!CreateZelDatabase(ctODBCPrefetch) ||
        !MakeDatabaseConnection(parser.value(dsn), installation.DatabaseLogin, installation.DatabasePassword))
        return fail(QStringLiteral("Kan inte ansluta till datakällan %1").arg(parser.value(dsn)));

    TZelDatabaseGatewayOptions options;
    options.DataSources = QStringList{parser.value(dsn)} + parser.values(alternate);
    options.IdleTimeout = std::chrono::seconds(idleSeconds);
    TZelDatabaseWebServicesServer service(options, [](const QString& login, const QString& password) {
        return CheckRemoteUserPassword(login, password);
    });
    TZelDatabaseGateway gateway(service, parser.value(path), std::min<std::chrono::milliseconds>(options.IdleTimeout / 4, std::chrono::minutes(1)));
    QString error;
    const quint16 listening =
        gateway.Listen(address, portNumber, parser.value(certificate), parser.value(key), error);
    if (listening == 0) return fail(error);
    std::printf("%u\n", unsigned(listening));
    std::fflush(stdout);
    const int result = app.exec();
    CloseDatabaseConnection();
    FreeZelDatabase();
    return result;
}
