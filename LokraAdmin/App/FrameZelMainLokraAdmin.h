#pragma once
// LokraAdmin's main frame: the product database and the back-office database
// Kvarn, the login of an administrator, the structure check with its upgrade,
// and the web-service error log in the Tools menu.
//
// Its tree is the program's, and the standard actions open the product's
// windows: settings, upgrade, About, Debug (SetClasses, SetStandardActions).
// The main menu loses the items the user has no rights to once every item has
// its action, the tree's commands too (ActionModuleAddMenuItems).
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
    void ActionModuleAddMenuItems() override;
    void LogOutUser() override;
    void SaveState() override;
    void DisconnectFromDatabase() override;
};
