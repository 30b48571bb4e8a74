#pragma once
// The distribution simulator's HTTP side on 127.0.0.1:
//   POST <service path>        the SOAP operations GetZelDistProjectVersions,
//                              GetZelDistFiles and GetZelDistFileVersionURL
//   GET  /files/<program>/<version>/<file>   the files of the files folder
//   POST /admin/config         {"faults": [...]} replaces the faults
//   GET  /admin/requests       every request so far (JSON array)
// Faults: "soap-fault" (every operation answers a SOAP fault), "stall" (no
// operation is ever answered), "wrong-size"
// (a download announces more bytes than it sends), "slow" (a download
// trickles 1 KiB every 200 ms), "redirect" (a download is sent on to
// another host), "error-page" (a download answers "<H1>Error</H1>").
#include <QAbstractHttpServer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

class TLokraDistSimServer : public QAbstractHttpServer {
public:
    // catalog: {"project": "Lokra", "versions": [{"name", "description", "releaseDate"}]};
    // filesFolder holds <program>/<version>/<file>.
    TLokraDistSimServer(const QJsonObject& catalog, const QString& filesFolder, const QString& servicePath);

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
    QSet<QString> mFaults;
    QJsonArray mRequests;
    quint16 mPort = 0;
};
