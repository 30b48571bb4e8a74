#pragma once
// The simulator's HTTP side on 127.0.0.1: SOAP calls POSTed to the service
// path (a request larger than the SOAP layer reads is refused with 413, see
// Zel/Services/ZelHttpRequestLimit.h), and the admin endpoints tests use:
//   GET  /admin/requests  every request so far (JSON array)
//   GET  /admin/state     what the store holds, and the number of SOAP calls
//   POST /admin/config    a JSON object changing any of: "fail" (rules, see
//                         LokraMobileSimFaults.h), "refuseCounters",
//                         "interfaceVersion", "versionName",
//                         "webServiceVersionName", "errorLog", "routes"
//                         ({"<organizationCode>": ["route name", ...]})
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimFaults.h"
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimRequestLog.h"
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimService.h"

#include <QAbstractHttpServer>
#include <QHash>

class TLokraMobileSimServer : public QAbstractHttpServer {
public:
    TLokraMobileSimServer(TLokraMobileSimService& service, TLokraMobileSimFaults& faults,
                          TLokraMobileSimRequestLog& log, const QString& servicePath);

    // Listens on 127.0.0.1 (port 0: a free one); the port, or 0 when it cannot.
    quint16 Listen(quint16 port);

    // Applies a configuration object as POST /admin/config does; false with error set when it is refused.
    bool ApplyConfig(const QJsonObject& config, QString& error);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void handleSoap(const QHttpServerRequest& request, QTcpSocket* socket);
    void handleAdmin(const QHttpServerRequest& request, QTcpSocket* socket);

    TLokraMobileSimService& mService;
    TLokraMobileSimFaults& mFaults;
    TLokraMobileSimRequestLog& mLog;
    QString mServicePath;
    int mCalls = 0;
    QHash<QString, int> mOperationCalls;
};
