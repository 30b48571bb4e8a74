#pragma once
// Client of the mobile web service TWebServiceLokraSoap: one typed method per
// operation this program calls, each a synchronous SOAP call that raises
// EZelSoapError on any failure (see ZelSoapClient.h). Parameter names are the
// service's element names; dates travel as the wall-clock values given (the
// callers drop the time part where the service wants a date).
//
// One client is cached per thread (GetLokraWebService), as a client belongs
// to the thread that built it; it keeps the URL it was built with until
// DropLokraWebService.
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Services/ZelSoapClient.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <memory>

struct TLokraGetRoutesResult {
    QString schema;  // the service's serialised table; this program does not read it
};

class TWebServiceLokraSoap {
public:
    // Raises EZelSoapError (kind Address) when url is not a usable http(s) URL.
    explicit TWebServiceLokraSoap(const QString& url);

    const QUrl& URL() const { return mSoap.Endpoint(); }
    TZelSoapClient& Soap() { return mSoap; }

    int LokraGetInterfaceVersion();
    int LokraBeginSaveCounterReadings(int userID, int organizationCode);  // the sync-log code
    void LokraEndSaveCounterReadings(int syncLogCode);
    bool LokraSaveCounterReadingNewCounter(int userID, int syncLogCode, int counterCode, double reading,
                                           const QDateTime& readingDate, bool wrapAround, double newConstant,
                                           const QDateTime& newCounterDate, const QString& newCounterNumber,
                                           const QString& newCounterNumber2, const QString& newCounterNumber3,
                                           double startReading, double stopReading, bool wrapAroundBeforeChange,
                                           bool needInfo);
    bool LokraSaveCounterReadingNormal(int userID, int syncLogCode, int counterCode, double reading,
                                       const QDateTime& readingDate, bool wrapAround);
    QString LokraWebServiceVersionName();
    void LokraWebServiceUpgrade(const QString& versionName);
    QString LokraVersionName();
    bool LokraDownloadNewVersion(const QString& versionName);
    TLokraGetRoutesResult LokraGetRoutes(int userID, int organizationCode);
    QString LokraGetErrorLog();

private:
    TZelSoapClient mSoap;
};

// The namespace of the service's operations and records; SOAPAction is this
// followed by the operation name.
QString LokraWebServiceNamespace();

// The settings the client reads, with their defaults.
const TZelSettingKey<QString>& LokraWebServiceHostNameSetting();  // "LokraWebServiceHostName"
const TZelSettingKey<QString>& LokraWebServicePathSetting();      // "LokraWebServicePath"
const TZelSettingKey<int>& LokraWebServiceTimeoutSetting();       // "LokraWebServiceTimeout", seconds

// Host + path, with "https://" in front of a host that names no scheme.
QString GetLokraWebServiceURL();
// The calling thread's cached client, built on first use. A failed build
// empties the cache and raises EZelSoapError, or returns nullptr when
// swallowErrors is set.
std::shared_ptr<TWebServiceLokraSoap> GetLokraWebService(bool swallowErrors);
// Empties the calling thread's cache; its next GetLokraWebService reads the settings again.
void DropLokraWebService();
// LokraGetInterfaceVersion through the cached client; -1 when there is no
// client or the call fails.
int GetLokraInterfaceVersion();
