#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Keyring/ZelKeychain.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The program's parameter list holds the arguments as given, before Qt takes its own.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    InitCommandLine(arguments);

    QApplication app(argc, argv);
    SetZelProgramLocale();
    QCoreApplication::setOrganizationName(GetCompanyName());
    QCoreApplication::setApplicationName(GetProgramName());
    InstallZelUserInterface();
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
