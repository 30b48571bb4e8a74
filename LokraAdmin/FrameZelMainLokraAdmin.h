#pragma once
// LokraAdmin's main frame: the product database and the back-office database
// Kvarn, and the web-service error log in the Tools menu.
//
// Still to come with their parts: the login steps (StartLogIn, FinishLogIn),
// the structure check (CheckDatabaseStructure), the product's classes of tree,
// views and settings window (SetClasses), its windows behind the standard
// actions (SetStandardActions), its view settings (ConfigureViewSettings) and
// the logout (LogOutUser). Until then the framework's steps run.
#include "Zel/Forms/FrameZelMain.h"

class TFrameZelMainLokraAdmin : public TFrameZelMain {
    Q_OBJECT
public:
    explicit TFrameZelMainLokraAdmin(QWidget* parent = nullptr);

    QAction* ActionToolsShowWebServiceErrorLog = nullptr;
    void ShowWebServiceErrorLog();

protected:
    bool ConnectToDatabase() override;
    bool InitProgram() override;
    void SaveState() override;
    void DisconnectFromDatabase() override;
};
