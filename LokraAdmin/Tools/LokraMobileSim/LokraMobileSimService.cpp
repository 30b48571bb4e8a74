/*
 * Carries out the SOAP operations the simulator answers. Handle looks up the body element's name
 * in a table of member handlers built by the constructor. It throws an ELokraSimFault, which the
 * server answers as a SOAP fault, for unknown operations and parameter errors. Save operations
 * check the synchronisation log, then the refused counters and the store, before storing. Route
 * requests go to the store; version and error log answers come from service data that
 * configuration changes. The store and fault settings are held by reference and must outlive the
 * service.
 */
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimService.h"

#include "Zel/Services/ZelSoapError.h"

namespace {
using V = TZelSoapValue;

// Declared by the service but not called by the administration program.
const QStringList kNotSimulated = {
    QStringLiteral("SayHello"),
    QStringLiteral("LokraLogout"),
    QStringLiteral("LokraGetCountersToRead"),
    QStringLiteral("LokraGetNextReadingDate"),
    QStringLiteral("LokraSaveCounterReadingNewCounter2"),
    QStringLiteral("LokraSaveCounterReadingNormal2"),
    QStringLiteral("LokraGetCounterReaders"),
    QStringLiteral("LokraUpgradeAvailable"),
    QStringLiteral("LokraGetUpgraderURL"),
    QStringLiteral("LokraGetUpgradeURL"),
    QStringLiteral("LokraUpgradable"),
    QStringLiteral("LokraUpgradeUserName"),
    QStringLiteral("LokraSaveCounterReadingNewCounter3"),
    QStringLiteral("LokraSaveCounterReadingNormal3"),
    QStringLiteral("LokraGetLastErrorMessage"),
};

// Builds a fault with no detail text.
ELokraSimFault fault(const char* code, const QString& text) {
    return ELokraSimFault{TZelSoapFault{QString::fromLatin1(code), text, QString()}};
}

// The answer element is named from the request's operation, so each handler only supplies its
// result members.
V response(const V& request, std::vector<V> members = {}) {
    return V::Struct(SoapResponseName(request.Name()), std::move(members));
}

QString resultName(const V& request) { return SoapResultName(request.Name()); }

int param(const V& request, const char* name) { return request.Member(QString::fromLatin1(name)).ToInt(); }

// The parameters every save operation begins with.
TLokraSimCounterReading normalReading(const V& request) {
    // Fields not read here keep their defaults, so NewCounter stays false until the new-counter
    // handler sets it.
    TLokraSimCounterReading r;
    r.UserID = param(request, "userID");
    r.SyncLogCode = param(request, "syncLogCode");
    r.CounterCode = param(request, "counterCode");
    r.Reading = request.Member(QStringLiteral("reading")).ToDouble();
    r.ReadingDate = request.Member(QStringLiteral("readingDate")).ToDateTime();
    r.WrapAround = request.Member(QStringLiteral("wrapAround")).ToBool();
    return r;
}
}  // namespace

TLokraMobileSimService::TLokraMobileSimService(ILokraMobileSimStore& store, const TLokraMobileSimFaults& faults)
    : mStore(store), mFaults(faults) {
    mHandlers = {
        {QStringLiteral("LokraGetInterfaceVersion"), &TLokraMobileSimService::getInterfaceVersion},
        {QStringLiteral("LokraBeginSaveCounterReadings"), &TLokraMobileSimService::beginSaveCounterReadings},
        {QStringLiteral("LokraEndSaveCounterReadings"), &TLokraMobileSimService::endSaveCounterReadings},
        {QStringLiteral("LokraSaveCounterReadingNormal"), &TLokraMobileSimService::saveCounterReadingNormal},
        {QStringLiteral("LokraSaveCounterReadingNewCounter"), &TLokraMobileSimService::saveCounterReadingNewCounter},
        {QStringLiteral("LokraWebServiceVersionName"), &TLokraMobileSimService::webServiceVersionName},
        {QStringLiteral("LokraWebServiceUpgrade"), &TLokraMobileSimService::webServiceUpgrade},
        {QStringLiteral("LokraVersionName"), &TLokraMobileSimService::versionName},
        {QStringLiteral("LokraDownloadNewVersion"), &TLokraMobileSimService::downloadNewVersion},
        {QStringLiteral("LokraGetRoutes"), &TLokraMobileSimService::getRoutes},
        {QStringLiteral("LokraGetErrorLog"), &TLokraMobileSimService::getErrorLog},
    };
}

TZelSoapValue TLokraMobileSimService::Handle(const TZelSoapValue& request) {
    // A name without a handler gets a null member pointer from value().
    const THandler handler = mHandlers.value(request.Name());
    if (!handler) {
        // Operations the service declares but the simulator lacks answer with soap:Server; any
        // other name is a client error.
        if (kNotSimulated.contains(request.Name()))
            throw fault("soap:Server", QStringLiteral("Operationen %1 finns inte i simulatorn").arg(request.Name()));
        throw fault("soap:Client", QStringLiteral("Okänd operation %1").arg(request.Name()));
    }
    try {
        return (this->*handler)(request);
    } catch (const EZelSoapError& e) {  // a missing or malformed parameter
        throw fault("soap:Client", QStringLiteral("Felaktigt anrop av %1: %2").arg(request.Name(), e.Message()));
    }
}

TZelSoapValue TLokraMobileSimService::getInterfaceVersion(const TZelSoapValue& request) {
    // Reports the version that configuration last set, not a constant.
    return response(request, {V::Int(resultName(request), mData.InterfaceVersion)});
}

TZelSoapValue TLokraMobileSimService::beginSaveCounterReadings(const TZelSoapValue& request) {
    // Later save and end requests must carry this code in syncLogCode.
    const int code = mStore.BeginSyncLog(param(request, "userID"), param(request, "organizationCode"));
    return response(request, {V::Int(resultName(request), code)});
}

TZelSoapValue TLokraMobileSimService::endSaveCounterReadings(const TZelSoapValue& request) {
    const int code = param(request, "syncLogCode");
    // Ending a closed or unknown entry is a client fault, so a second end call for the same code
    // fails.
    if (!mStore.IsSyncLogOpen(code))
        throw fault("soap:Client", QStringLiteral("Synkroniseringsloggen %1 är inte öppen").arg(code));
    mStore.EndSyncLog(code);
    return response(request);
}

bool TLokraMobileSimService::save(const TLokraSimCounterReading& reading) {
    // A closed log is checked first and fails the call; only after that is the counter checked.
    if (!mStore.IsSyncLogOpen(reading.SyncLogCode))
        throw fault("soap:Client", QStringLiteral("Synkroniseringsloggen %1 är inte öppen").arg(reading.SyncLogCode));
    // A refused or unknown counter answers false and stores nothing. With the memory store, only
    // refused counters can do this.
    if (mFaults.IsRefused(reading.CounterCode) || !mStore.CounterExists(reading.CounterCode)) return false;
    mStore.SaveCounterReading(reading);
    return true;
}

TZelSoapValue TLokraMobileSimService::saveCounterReadingNormal(const TZelSoapValue& request) {
    return response(request, {V::Bool(resultName(request), save(normalReading(request)))});
}

TZelSoapValue TLokraMobileSimService::saveCounterReadingNewCounter(const TZelSoapValue& request) {
    TLokraSimCounterReading r = normalReading(request);
    r.NewCounter = true;
    // Reads the change-of-counter members on top of the normal ones and marks the reading as a new
    // counter, so State lists these fields.
    r.NewConstant = request.Member(QStringLiteral("newConstant")).ToDouble();
    r.NewCounterDate = request.Member(QStringLiteral("newCounterDate")).ToDateTime();
    r.NewCounterNumber = request.Member(QStringLiteral("newCounterNumber")).ToString();
    r.NewCounterNumber2 = request.Member(QStringLiteral("newCounterNumber2")).ToString();
    r.NewCounterNumber3 = request.Member(QStringLiteral("newCounterNumber3")).ToString();
    r.StartReading = request.Member(QStringLiteral("startReading")).ToDouble();
    r.StopReading = request.Member(QStringLiteral("stopReading")).ToDouble();
    r.WrapAroundBeforeChange = request.Member(QStringLiteral("wrapAroundBeforeChange")).ToBool();
    r.NeedInfo = request.Member(QStringLiteral("needInfo")).ToBool();
    return response(request, {V::Bool(resultName(request), save(r))});
}

TZelSoapValue TLokraMobileSimService::webServiceVersionName(const TZelSoapValue& request) {
    return response(request, {V::String(resultName(request), mData.WebServiceVersionName)});
}

TZelSoapValue TLokraMobileSimService::webServiceUpgrade(const TZelSoapValue& request) {
    request.Member(QStringLiteral("versionName"));  // the request log keeps it
    return response(request);
}

TZelSoapValue TLokraMobileSimService::versionName(const TZelSoapValue& request) {
    return response(request, {V::String(resultName(request), mData.VersionName)});
}

TZelSoapValue TLokraMobileSimService::downloadNewVersion(const TZelSoapValue& request) {
    request.Member(QStringLiteral("versionName"));
    // Always answers true; versionName is read, but its value is not used.
    return response(request, {V::Bool(resultName(request), true)});
}

TZelSoapValue TLokraMobileSimService::getRoutes(const TZelSoapValue& request) {
    const QString schema = mStore.RefreshRoutes(param(request, "userID"), param(request, "organizationCode"));
    // The result is a struct with one string member, schema, holding the store's XML text as it
    // is.
    return response(request, {V::Struct(resultName(request), {V::String(QStringLiteral("schema"), schema)})});
}

TZelSoapValue TLokraMobileSimService::getErrorLog(const TZelSoapValue& request) {
    // Answers with mData.ErrorLog, which the errorLog key of POST /admin/config sets.
    return response(request, {V::String(resultName(request), mData.ErrorLog)});
}
