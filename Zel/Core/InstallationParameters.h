#pragma once
// Per-installation connection values. Read from an INI file: the system-wide
// file first, then the user's, then the file named by LOKRA_INSTALLATION_INI;
// a later file overrides an earlier one value by value, and a value no file
// supplies keeps its default. Passwords are never logged or shown.
#include <QSet>
#include <QString>
#include <QStringList>

struct TInstallationParameters {
    QString DatabaseLogin = QStringLiteral("Lokra");
    // The built-in passwords are those of installations that kept the
    // maker's; a new installation never uses them (lokra-db install).
    QString DatabasePassword = QStringLiteral("pilrovan");
    QString SystemLogin = QStringLiteral("LokraSystem");
    QString SystemPassword = QStringLiteral("morvikta");
    QString KvarnLogin = QStringLiteral("Kvarn");
    QString KvarnPassword = QStringLiteral("pilrovan");
    QString RemoteDatabaseUser;
    QString RemoteDatabasePassword;
    QString WebServiceHost;
    QString WebServicePath;  // stored with a leading "/"
    QString WebServiceProtocol = QStringLiteral("http");
    QString WebServicePort = QStringLiteral("80");
    // Authorities whose certificates the database gateway's may be signed by, beside the system's (a PEM file).
    QString WebServiceCAFile;
    // The distribution service that upgrades come from: this machine's
    // choice, not a setting that others could change in the shared database.
    QString ZelDistWebServiceHostName = QStringLiteral("webservice.zel.example");
    QString ZelDistWebServicePath = QStringLiteral("/ZelDistWebService/WebServiceZelDist.asmx");
    QString CustomerName;
    // The keys some file gave, whatever their values.
    QSet<QString> GivenKeys;

    // Reads the given INI files in order (missing files are skipped).
    void LoadFrom(const QStringList& iniFiles);
    // The files LoadFrom reads for this installation, in order.
    static QStringList DefaultFiles();
};

// The process-wide parameters, loaded on first use from DefaultFiles().
TInstallationParameters& InstallationParameters();
