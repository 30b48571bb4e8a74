// lokra-db-gateway: the database web service (IZelDatabaseWebServices), so
// that LokraAdmin runs on a workstation that reaches only this gateway
// (switch "webservices", or RemoteDatabaseUser in the installation file).
//
//   lokra-db-gateway --config FILE [--port N] [--listen ADDRESS]
//                    [--certificate FILE --key FILE] [--path PATH]
//                    [--idle-timeout SECONDS]
//
// The configuration file (ZelGatewayConfig.h) names the data sources served
// and the database role and password of each; the gateway connects with
// those alone, never with a password of its environment or of a data
// source. The first line on stdout is the port listened on.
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

// What libpq would take from the environment when a connection gives no
// password: the gateway gives one always, and takes nothing else.
void forgetInheritedCredentials() {
    for (const char* name : {"PGPASSWORD", "PGUSER", "PGSERVICE", "PGSERVICEFILE", "PGSYSCONFDIR"})
        qunsetenv(name);
    // Without PGPASSFILE libpq reads ~/.pgpass: a file that cannot exist instead.
    qputenv("PGPASSFILE", "/dev/null/lokra-db-gateway");
}
}  // namespace

int main(int argc, char* argv[]) {
    forgetInheritedCredentials();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(GetProgramVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("LokraAdmins databasgateway (IZelDatabaseWebServices)"));
    parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Konfigurationsfilen: datakällorna, deras roller och lösenord, "
                                                   "gränserna. Bara ägaren får kunna läsa den."),
                                    QStringLiteral("FILE"));
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Porten (0: en ledig)."), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Adressen att lyssna på."),
                                    QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption certificate(QStringLiteral("certificate"), QStringLiteral("TLS-certifikat (PEM)."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Certifikatets privata nyckel (PEM)."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("Tjänstens sökväg."), QStringLiteral("PATH"),
                                  ZelDatabaseWebServicesDefaultPath());
    const QCommandLineOption idle(QStringLiteral("idle-timeout"),
                                  QStringLiteral("Sekunder innan en oanvänd session avslutas (i stället för "
                                                 "konfigurationens IdleTimeout)."),
                                  QStringLiteral("SECONDS"));
    parser.addOptions({config, port, listen, certificate, key, path, idle});
    parser.process(app);
    if (!parser.isSet(config)) return fail(QStringLiteral("--config saknas"));

    QString error;
    std::optional<TZelGatewayConfig> configuration = TZelGatewayConfig::Read(parser.value(config), error);
    if (!configuration) return fail(error);
    bool ok = false;
    if (parser.isSet(idle)) {
        const int idleSeconds = parser.value(idle).toInt(&ok);
        if (!ok || idleSeconds <= 0) return fail(QStringLiteral("--idle-timeout ska vara ett positivt antal sekunder"));
        configuration->Limits.IdleTimeout = std::chrono::seconds(idleSeconds);
    }
    const quint16 portNumber = quint16(parser.value(port).toUInt(&ok));
    if (!ok) return fail(QStringLiteral("--port ska vara ett portnummer"));
    const QHostAddress address(parser.value(listen));
    if (address.isNull()) return fail(QStringLiteral("--listen ska vara en IP-adress"));

    TZelGatewayServer server(std::move(*configuration));
    if (!server.CheckRoles(error)) return fail(error);
    TZelDatabaseGateway gateway(server, parser.value(path));
    const quint16 listening = gateway.Listen(address, portNumber, parser.value(certificate), parser.value(key), error);
    if (listening == 0) return fail(error);
    std::printf("%u\n", unsigned(listening));
    std::fflush(stdout);
    return app.exec();
}
