#pragma once
// The distribution simulator's HTTP side on 127.0.0.1:
//   POST <service path>        the SOAP operations GetZelDistProjectVersions,
//                              GetZelDistFiles and GetZelDistFileVersionURL
//   GET  /files/<program>/<version>/<file>   the files of the files folder
//   GET  /files/<program>/<version>/<file>.sig   its Ed25519 signature by the signing key
//   POST /admin/config         {"faults": [...]} replaces the faults
//   GET  /admin/requests       every request so far (JSON array)
// The /admin/ addresses answer only requests to this machine by name
// (a loopback Host), with JSON bodies (ZelAdminRequest.h).
// Faults: "soap-fault" (every operation answers a SOAP fault), "stall" (no
// operation is ever answered), "wrong-size"
// (a download announces more bytes than it sends), "slow" (a download
// trickles 1 KiB every 200 ms), "redirect" (a download is sent on to
// another host), "error-page" (a download answers "<H1>Error</H1>"),
// "unsigned" (no signature), "tampered" (a file differs from what was
// signed), "foreign-signature" (signed by a key no one trusts).
#include <QAbstractHttpServer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

class TLokraDistSimServer : public QAbstractHttpServer {
public:
    // catalog: {"project": "Lokra", "versions": [{"name", "description", "releaseDate"}]};
    // filesFolder holds <program>/<version>/<file>.
    TLokraDistSimServer(const QJsonObject& catalog, const QString& filesFolder, const QString& servicePath,
                        const QByteArray& signingKey);

    quint16 Listen(quint16 port);
    void SetFaults(const QStringList& faults);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void handleSoap(const QHttpServerRequest& request, QTcpSocket* socket);
    void handleFile(const QHttpServerRequest& request, QTcpSocket* socket);
    void handleAdmin(const QHttpServerRequest& request, QTcpSocket* socket);

    QJsonObject mCatalog;
    QString mFilesFolder;
    QString mServicePath;
    QByteArray mSigningKey;  // PEM
    QSet<QString> mFaults;
    QJsonArray mRequests;
    quint16 mPort = 0;
};
