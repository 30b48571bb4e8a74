#pragma once
// The operations of the simulated mobile web service, on parsed SOAP bodies:
// a request element in, a response element out, or a fault.
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimFaults.h"
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimStore.h"

#include "Zel/Services/ZelSoapEnvelope.h"

#include <QHash>

// What the service tells about itself.
struct TLokraSimServiceData {
    int InterfaceVersion = 4;
    QString VersionName = QStringLiteral("2.3.0");
    QString WebServiceVersionName = QStringLiteral("2.3.1");
    QString ErrorLog = QStringLiteral(
        "2024-05-02 06:12:40 Fel: Räkneverket 4711 finns inte i Kvarn\r\n"
        "2024-05-02 06:13:02 Varning: Avläsningen på mätare <0815> & \"Östra gården\" är äldre än den senaste\r\n");
};

// A fault the service answers with.
struct ELokraSimFault {
    TZelSoapFault Fault;
};

class TLokraMobileSimService {
public:
    TLokraMobileSimService(ILokraMobileSimStore& store, const TLokraMobileSimFaults& faults);

    TLokraSimServiceData& Data() { return mData; }
    ILokraMobileSimStore& Store() { return mStore; }

    // The response element for request; raises ELokraSimFault.
    TZelSoapValue Handle(const TZelSoapValue& request);

private:
    using THandler = TZelSoapValue (TLokraMobileSimService::*)(const TZelSoapValue&);

    TZelSoapValue getInterfaceVersion(const TZelSoapValue& request);
    TZelSoapValue beginSaveCounterReadings(const TZelSoapValue& request);
    TZelSoapValue endSaveCounterReadings(const TZelSoapValue& request);
    TZelSoapValue saveCounterReadingNormal(const TZelSoapValue& request);
    TZelSoapValue saveCounterReadingNewCounter(const TZelSoapValue& request);
    TZelSoapValue webServiceVersionName(const TZelSoapValue& request);
    TZelSoapValue webServiceUpgrade(const TZelSoapValue& request);
    TZelSoapValue versionName(const TZelSoapValue& request);
    TZelSoapValue downloadNewVersion(const TZelSoapValue& request);
    TZelSoapValue getRoutes(const TZelSoapValue& request);
    TZelSoapValue getErrorLog(const TZelSoapValue& request);

    bool save(const TLokraSimCounterReading& reading);

    ILokraMobileSimStore& mStore;
    const TLokraMobileSimFaults& mFaults;
    TLokraSimServiceData mData;
    QHash<QString, THandler> mHandlers;
};
