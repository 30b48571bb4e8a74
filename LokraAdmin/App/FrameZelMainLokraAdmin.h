#pragma once
// LokraAdmin's main frame: the product database and the back-office database
// Kvarn, the login of an administrator, the structure check with its upgrade,
// and the web-service error log in the Tools menu.
//
// Its tree is the program's, and the standard actions open the product's
// windows: settings, upgrade, About, Debug (SetClasses, SetStandardActions).
// Still to come with their parts: the product's views and its view settings
// (ConfigureViewSettings).
#include "Zel/Forms/FrameZelMain.h"

class TFrameZelMainLokraAdmin : public TFrameZelMain {
    Q_OBJECT
public:
    explicit TFrameZelMainLokraAdmin(QWidget* parent = nullptr);

    QAction* ActionToolsShowWebServiceErrorLog = nullptr;
    void ShowWebServiceErrorLog();

protected:
    void SetClasses() override;
    void SetStandardActions() override;
    bool ConnectToDatabase() override;
    bool CheckDatabaseStructure() override;
    bool StartLogIn() override;
    bool FinishLogIn() override;
    bool InitProgram() override;
    void LogOutUser() override;
    void SaveState() override;
    void DisconnectFromDatabase() override;
};
