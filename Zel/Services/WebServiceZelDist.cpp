/*
 * Calls the distribution SOAP service. Each method sends named string arguments through a
 * TZelSoapClient built with this file's namespace. It hands CallResult a reader that turns the
 * SOAP result into plain structs. Records are read member by member by name, so a missing member
 * gives an empty string, false or 0 rather than an error. The service address comes from the
 * installation parameters.
 */
#include "Zel/Services/WebServiceZelDist.h"

#include "Zel/Core/InstallationParameters.h"
#include "Zel/Services/ZelServiceURL.h"

namespace {
const QString kNamespace = QStringLiteral("http://webservice.zel.example/ZelDist/");

using V = TZelSoapValue;

QString text(const TZelSoapValue& record, const char* name) {
    const TZelSoapValue* member = record.FindMember(QString::fromLatin1(name));
    return member ? member->ToString() : QString();
}
// An absent member or one with empty text is false without ever calling ToBool.
bool flag(const TZelSoapValue& record, const char* name) {
    const TZelSoapValue* member = record.FindMember(QString::fromLatin1(name));
    return member && !member->Text().isEmpty() && member->ToBool();
}
// An absent member or one with empty text gives 0 instead of being passed to ToInt.
int number(const TZelSoapValue& record, const char* name) {
    const TZelSoapValue* member = record.FindMember(QString::fromLatin1(name));
    return member && !member->Text().isEmpty() ? member->ToInt() : 0;
}

// The braces fill the struct's fields in their declared order, so the names here must follow the
// order of TZelDistProject's fields.
TZelDistProject readProject(const TZelSoapValue& v) {
    return {text(v, "ProjectName"), text(v, "ProjectVersionName"),
            text(v, "Description"), text(v, "VersionDescription"),
            text(v, "ReleaseDate"), flag(v, "Visible"),
            number(v, "Status")};
}
// Same rule for TZelDistFile: the reads must follow the struct's field order.
TZelDistFile readFile(const TZelSoapValue& v) {
    return {text(v, "ProjectName"), text(v, "ProgramName"), text(v, "FileName"), text(v, "FileVersionName"),
            text(v, "Description"), flag(v, "Visible"),     number(v, "Status")};
}

// Returns a reader for CallResult that keeps the item name and the record reader by value, so it
// does not depend on the caller's locals.
template <class T>
auto readArray(const QString& itemName, T (*read)(const TZelSoapValue&)) {
    return [itemName, read](const TZelSoapValue& result) {
        std::vector<T> items;
        // One element per item that Items yields for that name, in that order; an empty result
        // gives an empty vector.
        for (const TZelSoapValue& item : result.Items(itemName))
            items.push_back(read(item));
        return items;
    };
}
}  // namespace

QString ZelDistWebServiceNamespace() { return kNamespace; }

QString GetZelDistWebServiceURL() {
    const TInstallationParameters& installation = InstallationParameters();
    return ZelServiceURL(installation.ZelDistWebServiceHostName, installation.ZelDistWebServicePath);
}

std::unique_ptr<TWebServiceZelDistSoap> CreateZelDistWebService() {
    return std::make_unique<TWebServiceZelDistSoap>(GetZelDistWebServiceURL());
}

// The namespace is fixed per client, so every call of this object uses the distribution namespace.
TWebServiceZelDistSoap::TWebServiceZelDistSoap(const QString& url) : mSoap(url, kNamespace) {}

std::vector<TZelDistProject> TWebServiceZelDistSoap::GetZelDistProjectVersions(const QString& projectName) {
    return mSoap.CallResult(QStringLiteral("GetZelDistProjectVersions"),
                            {V::String(QStringLiteral("projectName"), projectName)},
                            readArray(QStringLiteral("TZelDistProject"), readProject));
}

std::vector<TZelDistFile> TWebServiceZelDistSoap::GetZelDistFiles(const QString& projectName,
                                                                  const QString& programName,
                                                                  const QString& versionName) {
    return mSoap.CallResult(
        QStringLiteral("GetZelDistFiles"),
        {V::String(QStringLiteral("projectName"), projectName), V::String(QStringLiteral("programName"), programName),
         V::String(QStringLiteral("versionName"), versionName)},
        readArray(QStringLiteral("TZelDistFile"), readFile));
}

QString TWebServiceZelDistSoap::GetZelDistFileVersionURL(const QString& projectName, const QString& programName,
                                                         const QString& fileName, const QString& versionName) {
    return mSoap.CallResult(
        QStringLiteral("GetZelDistFileVersionURL"),
        {V::String(QStringLiteral("projectName"), projectName), V::String(QStringLiteral("programName"), programName),
         V::String(QStringLiteral("fileName"), fileName), V::String(QStringLiteral("versionName"), versionName)},
        [](const TZelSoapValue& result) { return result.ToString(); });
}
