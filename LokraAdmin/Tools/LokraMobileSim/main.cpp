// lokra-mobile-sim: a simulator of the mobile web service on 127.0.0.1, for
// tests and the demo. The first line it prints is the port it listens on.
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimDatabaseStore.h"
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimMemoryStore.h"
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>

#include <memory>

#include <cstdio>

namespace {
// Writes the message, prefixed with the program name, to stderr and returns 2; main returns that
// value directly, so every setup error ends the process with exit status 2 before anything
// listens.
int fail(const QString& text) {
    std::fprintf(stderr, "lokra-mobile-sim: %s\n", qPrintable(text));
    return 2;
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lokra-mobile-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulator of the Lokra mobile web service (SOAP 1.1 over HTTP)."));
    parser.addHelpOption();
    // The default "0" is checked at startup and passed to Listen as 0, which the option's help
    // describes as asking for a free port; the port actually bound is the one printed later.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dsn(QStringLiteral("dsn"),
                                 QStringLiteral("Back-office data source: delivered readings become its "
                                                "CounterReading rows (without it everything is kept in memory)."),
                                 QStringLiteral("NAME"));
    // Only read inside the --dsn branch; without --dsn its default "Lokra" is never used.
    const QCommandLineOption productDsn(QStringLiteral("product-dsn"),
                                        QStringLiteral("Product data source for the synchronisation log and the "
                                                       "routes, with --dsn."),
                                        QStringLiteral("NAME"), QStringLiteral("Lokra"));
    const QCommandLineOption requestLog(QStringLiteral("request-log"),
                                        QStringLiteral("Append every request as a JSON line to FILE."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("Service path."), QStringLiteral("PATH"),
                                  QStringLiteral("/LokraWebService/WebServiceLokra.asmx"));
    // Repeatable: values() below collects every occurrence, in order, into the "fail" array.
    const QCommandLineOption failRule(QStringLiteral("fail"),
                                      QStringLiteral("Failure rule MODE[:OPERATION[:N]] (fault, drop, drop-after, "
                                                     "stall, garbage, deep, huge, huge-stream); may be repeated."),
                                      QStringLiteral("RULE"));
    const QCommandLineOption refuseCounter(QStringLiteral("refuse-counter"),
                                           QStringLiteral("Answer false when saving a reading of this counter; "
                                                          "may be repeated."),
                                           QStringLiteral("CODE"));
    const QCommandLineOption interfaceVersion(QStringLiteral("interface-version"),
                                              QStringLiteral("Answer of LokraGetInterfaceVersion."), QStringLiteral("N"));
    const QCommandLineOption errorLogFile(QStringLiteral("error-log-file"),
                                          QStringLiteral("UTF-8 text answered by LokraGetErrorLog."),
                                          QStringLiteral("FILE"));
    parser.addOptions({port, dsn, productDsn, requestLog, path, failRule, refuseCounter, interfaceVersion, errorLogFile});
    // QCommandLineParser::process handles --help itself and exits on unknown options, so the code
    // below only runs with a valid option set.
    parser.process(app);

    std::unique_ptr<ILokraMobileSimStore> store;
    QString error;
    // With --dsn both data sources must open, or the process fails; otherwise all state lives in
    // the in-memory store.
    if (parser.isSet(dsn)) {
        auto database = std::make_unique<TLokraMobileSimDatabaseStore>();
        if (!database->Open(parser.value(productDsn), parser.value(dsn), error)) return fail(error);
        store = std::move(database);
    } else {
        store = std::make_unique<TLokraMobileSimMemoryStore>();
    }
    TLokraMobileSimFaults faults;
    // The service keeps references to *store and faults, which are declared earlier in main and so
    // outlive it until app.exec() returns.
    TLokraMobileSimService service(*store, faults);
    TLokraMobileSimRequestLog log;
    // The log is opened only when the option is given; an unopenable file is a startup error
    // rather than a silent loss of requests.
    if (parser.isSet(requestLog) && !log.Open(parser.value(requestLog), error))
        return fail(QStringLiteral("cannot open the request log: ") + error);
    TLokraMobileSimServer server(service, faults, log, parser.value(path));

    // The command-line settings are packed into one JSON object and applied through ApplyConfig;
    // keys appear only for options that were given.
    QJsonObject config;
    if (parser.isSet(failRule)) config.insert("fail", QJsonArray::fromStringList(parser.values(failRule)));
    if (parser.isSet(refuseCounter)) {
        QJsonArray codes;
        // toInt gives 0 for text that is not a number, so "--refuse-counter abc" refuses counter
        // 0.
        for (const QString& code : parser.values(refuseCounter)) codes.append(code.toInt());
        config.insert("refuseCounters", codes);
    }
    if (parser.isSet(interfaceVersion)) config.insert("interfaceVersion", parser.value(interfaceVersion).toInt());
    if (parser.isSet(errorLogFile)) {
        QFile file(parser.value(errorLogFile));
        if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read the error log: ") + file.errorString());
        // The whole file is read as UTF-8 into one string.
        config.insert("errorLog", QString::fromUtf8(file.readAll()));
    }
    if (!server.ApplyConfig(config, error)) return fail(error);

    bool portOk = false;
    const uint requestedPort = parser.value(port).toUInt(&portOk);
    // toUInt rejects negative and non-numeric text, and values above 65535 are rejected explicitly
    // because the quint16 cast would otherwise wrap them, e.g. 70000 to 4464.
    if (!portOk || requestedPort > 65535) return fail(QStringLiteral("not a port: ") + parser.value(port));
    const quint16 listening = server.Listen(quint16(requestedPort));
    // A result of 0 is treated as failure; any other value is the bound port, which differs from
    // the request when 0 was asked for.
    if (listening == 0) return fail(QStringLiteral("cannot listen on 127.0.0.1:") + parser.value(port));
    // The port goes alone on stdout and is flushed at once, so a parent reading the first line
    // gets it even when stdout is a buffered pipe and before the event loop starts.
    std::printf("%u\n", unsigned(listening));
    std::fflush(stdout);
    // The readable URL goes to stderr so stdout carries nothing but the port.
    std::fprintf(stderr, "lokra-mobile-sim: http://127.0.0.1:%u%s\n", unsigned(listening),
                 qPrintable(parser.value(path)));
    return app.exec();
}
