// lokra-dist-sim: a simulator of the maker's distribution web service on
// 127.0.0.1, for tests and the demo. The first line it prints is the port it
// listens on.
#include "LokraAdmin/Tools/LokraDistSim/LokraDistSimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace {
// Prints the message to standard error and returns 2, which main returns as the exit status.
int fail(const QString& text) {
    std::fprintf(stderr, "lokra-dist-sim: %s\n", qPrintable(text));
    return 2;
}
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lokra-dist-sim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulator of the distribution web service (SOAP 1.1 over HTTP)."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption path(QStringLiteral("path"), QStringLiteral("Service path."), QStringLiteral("PATH"),
                                  QStringLiteral("/ZelDistWebService/WebServiceZelDist.asmx"));
    // The catalog has no default, so without --catalog the empty file name fails to open below.
    const QCommandLineOption catalog(QStringLiteral("catalog"),
                                     QStringLiteral("JSON file: {\"project\", \"versions\": [{\"name\", "
                                                    "\"description\", \"releaseDate\"}]}."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption files(QStringLiteral("files"),
                                   QStringLiteral("Folder of the files, as <program>/<version>/<file>."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("soap-fault, stall, wrong-size, slow, redirect, error-page, unsigned, "
                       "tampered or foreign-signature; may be repeated."),
        QStringLiteral("MODE"));
    const QCommandLineOption signingKey(
        QStringLiteral("signing-key"),
        QStringLiteral("Private Ed25519 key (PEM) the files are signed with; by default "
                       "the test key whose public half development builds trust."),
        QStringLiteral("FILE"), QStringLiteral(":/lokra-dist-sim/test-signing-key.pem"));
    parser.addOptions({port, path, catalog, files, fault, signingKey});
    // process prints help and exits on --help or an unknown option, before any file is read.
    parser.process(app);

    QFile catalogFile(parser.value(catalog));
    if (!catalogFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the catalog: ") + catalogFile.errorString());
    // Text that is not valid JSON gives a null document, which isObject rejects as well.
    const QJsonDocument document = QJsonDocument::fromJson(catalogFile.readAll());
    if (!document.isObject()) return fail(QStringLiteral("the catalog is no JSON object"));
    QFile keyFile(parser.value(signingKey));
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the signing key: ") + keyFile.errorString());
    TLokraDistSimServer server(document.object(), parser.value(files), parser.value(path), keyFile.readAll());
    server.SetFaults(parser.values(fault));
    bool portOk = false;
    // toUInt rejects signs and non-digits. A value above 65535 would wrap in the quint16 cast
    // below, so it is refused first.
    const uint requested = parser.value(port).toUInt(&portOk);
    if (!portOk || requested > 65535) return fail(QStringLiteral("not a port: ") + parser.value(port));
    const quint16 listening = server.Listen(quint16(requested));
    // Listen returns 0 when binding fails, for example when the port is taken.
    if (listening == 0) return fail(QStringLiteral("cannot listen on 127.0.0.1:") + parser.value(port));
    // The port alone goes to standard output and is flushed at once, so a process reading the
    // first line learns it before requests are served. The readable service URL goes to standard
    // error.
    std::printf("%u\n", unsigned(listening));
    std::fflush(stdout);
    std::fprintf(stderr, "lokra-dist-sim: http://127.0.0.1:%u%s\n", unsigned(listening),
                 qPrintable(parser.value(path)));
    // Requests are served only once the event loop runs.
    return app.exec();
}
