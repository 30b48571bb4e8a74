/*
 * Wraps the Lokra SOAP service: each method of TWebServiceLokraSoap sends one named operation with
 * named parameters through its TZelSoapClient and converts the result with a small converter.
 * Host, path and timeout come from user settings. GetLokraWebService builds one client per thread
 * from these settings on first use and keeps it until DropLokraWebService. Changed settings
 * therefore apply only to clients built afterwards.
 */
#include "LokraAdmin/Services/WebServiceLokra.h"

#include "Zel/Services/ZelServiceURL.h"

namespace {
// The maker's web-service host names. Only the namespace must agree with the
// service; the demonstration host is the default of a user setting.
const QString kNamespace = QStringLiteral("http://webservice.zel.example/Lokra/");
const QString kDemonstrationHost = QStringLiteral("lokrademo.zel.example");

// These converters are handed to CallResult to turn the returned SOAP value into the method's
// result type.
int asInt(const TZelSoapValue& value) { return value.ToInt(); }
bool asBool(const TZelSoapValue& value) { return value.ToBool(); }
QString asString(const TZelSoapValue& value) { return value.ToString(); }

using V = TZelSoapValue;

// One client per thread: a client belongs to the thread that built it.
std::shared_ptr<TWebServiceLokraSoap>& cachedClient() {
    thread_local std::shared_ptr<TWebServiceLokraSoap> client;
    return client;
}
}  // namespace

QString LokraWebServiceNamespace() { return kNamespace; }

const TZelSettingKey<QString>& LokraWebServiceHostNameSetting() {
    // Function-local statics build each key once, on first use; the demonstration host is the
    // key's default value.
    static const TZelSettingKey<QString> setting{QStringLiteral("LokraWebServiceHostName"), kDemonstrationHost};
    return setting;
}

const TZelSettingKey<QString>& LokraWebServicePathSetting() {
    static const TZelSettingKey<QString> setting{QStringLiteral("LokraWebServicePath"),
                                              QStringLiteral("/LokraWebService/WebServiceLokra.asmx")};
    return setting;
}

const TZelSettingKey<int>& LokraWebServiceTimeoutSetting() {
    static const TZelSettingKey<int> setting{QStringLiteral("LokraWebServiceTimeout"),
                                          int(TZelSoapClient::DefaultTimeout.count() / 1000)};
    return setting;
}

// Every call goes to the one namespace, which must match the service's.
TWebServiceLokraSoap::TWebServiceLokraSoap(const QString& url) : mSoap(url, kNamespace) {}

int TWebServiceLokraSoap::LokraGetInterfaceVersion() {
    // Operation and parameter names are sent as written, so they must match the service's names
    // exactly; an empty list sends no parameters.
    return mSoap.CallResult(QStringLiteral("LokraGetInterfaceVersion"), {}, asInt);
}

int TWebServiceLokraSoap::LokraBeginSaveCounterReadings(int userID, int organizationCode) {
    return mSoap.CallResult(QStringLiteral("LokraBeginSaveCounterReadings"),
                            {V::Int(QStringLiteral("userID"), userID),
                             V::Int(QStringLiteral("organizationCode"), organizationCode)},
                            asInt);
}

void TWebServiceLokraSoap::LokraEndSaveCounterReadings(int syncLogCode) {
    // Call sends the operation without reading a result.
    mSoap.Call(QStringLiteral("LokraEndSaveCounterReadings"), {V::Int(QStringLiteral("syncLogCode"), syncLogCode)});
}

bool TWebServiceLokraSoap::LokraSaveCounterReadingNewCounter(
    int userID, int syncLogCode, int counterCode, double reading, const QDateTime& readingDate, bool wrapAround,
    double newConstant, const QDateTime& newCounterDate, const QString& newCounterNumber,
    const QString& newCounterNumber2, const QString& newCounterNumber3, double startReading, double stopReading,
    bool wrapAroundBeforeChange, bool needInfo) {
    // The parameters are sent in this order and under these names; the result is the service's
    // boolean.
    return mSoap.CallResult(QStringLiteral("LokraSaveCounterReadingNewCounter"),
                            {V::Int(QStringLiteral("userID"), userID),
                             V::Int(QStringLiteral("syncLogCode"), syncLogCode),
                             V::Int(QStringLiteral("counterCode"), counterCode),
                             V::Double(QStringLiteral("reading"), reading),
                             V::DateTime(QStringLiteral("readingDate"), readingDate),
                             V::Bool(QStringLiteral("wrapAround"), wrapAround),
                             V::Double(QStringLiteral("newConstant"), newConstant),
                             V::DateTime(QStringLiteral("newCounterDate"), newCounterDate),
                             V::String(QStringLiteral("newCounterNumber"), newCounterNumber),
                             V::String(QStringLiteral("newCounterNumber2"), newCounterNumber2),
                             V::String(QStringLiteral("newCounterNumber3"), newCounterNumber3),
                             V::Double(QStringLiteral("startReading"), startReading),
                             V::Double(QStringLiteral("stopReading"), stopReading),
                             V::Bool(QStringLiteral("wrapAroundBeforeChange"), wrapAroundBeforeChange),
                             V::Bool(QStringLiteral("needInfo"), needInfo)},
                            asBool);
}

bool TWebServiceLokraSoap::LokraSaveCounterReadingNormal(int userID, int syncLogCode, int counterCode, double reading,
                                                         const QDateTime& readingDate, bool wrapAround) {
    return mSoap.CallResult(QStringLiteral("LokraSaveCounterReadingNormal"),
                            {V::Int(QStringLiteral("userID"), userID),
                             V::Int(QStringLiteral("syncLogCode"), syncLogCode),
                             V::Int(QStringLiteral("counterCode"), counterCode),
                             V::Double(QStringLiteral("reading"), reading),
                             V::DateTime(QStringLiteral("readingDate"), readingDate),
                             V::Bool(QStringLiteral("wrapAround"), wrapAround)},
                            asBool);
}

QString TWebServiceLokraSoap::LokraWebServiceVersionName() {
    return mSoap.CallResult(QStringLiteral("LokraWebServiceVersionName"), {}, asString);
}

void TWebServiceLokraSoap::LokraWebServiceUpgrade(const QString& versionName) {
    mSoap.Call(QStringLiteral("LokraWebServiceUpgrade"), {V::String(QStringLiteral("versionName"), versionName)});
}

QString TWebServiceLokraSoap::LokraVersionName() {
    return mSoap.CallResult(QStringLiteral("LokraVersionName"), {}, asString);
}

bool TWebServiceLokraSoap::LokraDownloadNewVersion(const QString& versionName) {
    return mSoap.CallResult(QStringLiteral("LokraDownloadNewVersion"),
                            {V::String(QStringLiteral("versionName"), versionName)}, asBool);
}

TLokraGetRoutesResult TWebServiceLokraSoap::LokraGetRoutes(int userID, int organizationCode) {
    return mSoap.CallResult(QStringLiteral("LokraGetRoutes"),
                            {V::Int(QStringLiteral("userID"), userID),
                             V::Int(QStringLiteral("organizationCode"), organizationCode)},
                            [](const TZelSoapValue& result) {
                                // A missing schema member gives an empty string rather than an
                                // error.
                                const TZelSoapValue* schema = result.FindMember(QStringLiteral("schema"));
                                return TLokraGetRoutesResult{schema ? schema->ToString() : QString()};
                            });
}

QString TWebServiceLokraSoap::LokraGetErrorLog() {
    return mSoap.CallResult(QStringLiteral("LokraGetErrorLog"), {}, asString);
}

QString GetLokraWebServiceURL() {
    // Both settings are read on every call, so the URL reflects the current settings even while a
    // cached client still uses the old ones.
    return ZelServiceURL(LokraWebServiceHostNameSetting().Read(), LokraWebServicePathSetting().Read());
}

std::shared_ptr<TWebServiceLokraSoap> GetLokraWebService(bool swallowErrors) {
    std::shared_ptr<TWebServiceLokraSoap>& client = cachedClient();
    // Only a thread without a client builds one; later calls on that thread reuse it whatever
    // swallowErrors is.
    if (!client) {
        try {
            client = std::make_shared<TWebServiceLokraSoap>(GetLokraWebServiceURL());
            const int seconds = LokraWebServiceTimeoutSetting().Read();
            // A setting of zero or less keeps the client's default timeout. Otherwise seconds
            // become milliseconds in 64-bit arithmetic, so 30 becomes 30000 ms and large values do
            // not overflow an int.
            client->Soap().SetTimeout(seconds > 0 ? std::chrono::milliseconds(seconds * 1000LL)
                                                  : TZelSoapClient::DefaultTimeout);
        } catch (const EZelError&) {
            // A failed build leaves no half-made client cached, so the next call tries again. With
            // swallowErrors the caller gets a null pointer instead of the error.
            client.reset();
            if (!swallowErrors) throw;
        }
    }
    return client;
}

// Only the calling thread's client is dropped; that thread's next GetLokraWebService builds a
// fresh one from the current settings.
void DropLokraWebService() { cachedClient().reset(); }

int GetLokraInterfaceVersion() {
    try {
        const std::shared_ptr<TWebServiceLokraSoap> client = GetLokraWebService(true);
        // -1 means no answer: either no client could be built or the call raised EZelError.
        return client ? client->LokraGetInterfaceVersion() : -1;
    } catch (const EZelError&) {
        return -1;
    }
}
