#pragma once
// Client of the maker's distribution web service TWebServiceZelDistSoap: the
// published versions of a project and the download addresses of its files.
// Each method is a synchronous SOAP call that raises EZelSoapError on any
// failure (see ZelSoapClient.h).
#include "Zel/Services/ZelSoapClient.h"

#include <QString>

#include <memory>
#include <vector>

struct TZelDistProject {
    QString ProjectName;
    QString ProjectVersionName;
    QString Description;
    QString VersionDescription;
    QString ReleaseDate;
    bool Visible = false;
    int Status = 0;
};

struct TZelDistFile {
    QString ProjectName;
    QString ProgramName;
    QString FileName;
    QString FileVersionName;
    QString Description;
    bool Visible = false;
    int Status = 0;
};

class TWebServiceZelDistSoap {
public:
    // Raises EZelSoapError (kind Address) when url is not a usable http(s) URL.
    explicit TWebServiceZelDistSoap(const QString& url);

    TZelSoapClient& Soap() { return mSoap; }

    // The published versions of the project, in the order to be shown.
    std::vector<TZelDistProject> GetZelDistProjectVersions(const QString& projectName);
    std::vector<TZelDistFile> GetZelDistFiles(const QString& projectName, const QString& programName,
                                              const QString& versionName);
    QString GetZelDistFileVersionURL(const QString& projectName, const QString& programName, const QString& fileName,
                                     const QString& versionName);

private:
    TZelSoapClient mSoap;
};

QString ZelDistWebServiceNamespace();
// Where the service runs: the installation's ZelDistWebServiceHostName
// (with or without scheme, as the mobile web service's host) and
// ZelDistWebServicePath (InstallationParameters.h).
QString GetZelDistWebServiceURL();
// A new client for the address of the settings; raises EZelSoapError when it cannot be built.
std::unique_ptr<TWebServiceZelDistSoap> CreateZelDistWebService();
