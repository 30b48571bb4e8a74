#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "LokraAdmin/Manual/LokraManual.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "Zel/Forms/ZelHelp.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Keyring/ZelKeychain.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {
const char* const kHelp = R"help(usage: lokraadmin [SWITCH...]
       lokraadmin --help | --version

LokraAdmin, the administration program of the Lokra meter-reading system.
Switches begin with "/" or "-", in any case; a value is the next word.

Databases:
  /dsn NAME             the product database's data source (default "Lokra")
  /alternatedsn NAME    the back-office database's data source (default "Kvarn")
  /odbcprefetch         the prefetch ODBC back end (the default)
  /odbc                 the streaming ODBC back end
  /ado                  the native libpq back end ("server:database" data sources)
  /webservices          the database through lokra-db-gateway
  /url ADDRESS          the gateway's address
  /protocol PROTOCOL    the gateway's protocol (http or https)
  /host HOST            the gateway's host
  /path PATH            the gateway's path

Login:
  /UserName NAME        log in as another program user
  /Login                always show the login dialog

Start and windows:
  /reset                the designed window size and 100 % zoom
  /debug                the toolbar's debug button
  /ShowStartTime        show the time the start took
  /ReportTime           show the time a report took
  /q                    the structure upgrade's window closes by itself at the end

  --help                this text
  --version             the program's version

Logins come from the installation file (/etc/xdg/Zel/LokraAdmin-installation.ini,
~/.config/Zel/LokraAdmin-installation.ini or LOKRA_INSTALLATION_INI).
)help";

// --help and --version answer without a display, before the window system starts.
bool answeredFromCommandLine(int argc, char* argv[]) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("lokraadmin %s\n", qPrintable(GetProgramVersion()));
        return true;
    }
    return false;
}
}  // namespace

int main(int argc, char* argv[]) {
    if (answeredFromCommandLine(argc, argv)) return 0;
    // The program's parameter list holds the arguments as given, before Qt takes its own.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    InitCommandLine(arguments);

    QApplication app(argc, argv);
    SetZelProgramLocale();
    QCoreApplication::setOrganizationName(GetCompanyName());
    QCoreApplication::setApplicationName(GetProgramName());
    InstallZelUserInterface();
    // "Hjälp" and F1: the user manual carried by the program.
    InstallZelHelp(LokraManualFolder());
    // Every window, the login's first, shows the program's picture.
    QApplication::setWindowIcon(LokraAdminIcon());
    // The switch "webservices" (or a remote database user) reaches the database through lokra-db-gateway.
    RegisterZelDatabaseWebServices();
    // After login the settings store keeps the user's settings in the product database.
    InstallZelSettingsDatabaseRegistry();
    // Passwords the program remembers live in the workstation's keyring.
    InstallZelKeychain(GetCompanyName() + u'/' + GetProgramName());

    int result = 0;
    {
        TFormZelMainLokraAdmin form;
        form.show();
        result = app.exec();
    }
    FreeGlobalSettings();
    return result;
}
