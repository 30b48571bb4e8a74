#pragma once
// The window of the structure upgrade: the main log, the SQL log behind a
// check box, the progress and a close button that stays disabled until the
// upgrade is over. Created once, on first use.
#include "Zel/Database/Upgrade/ZelUpgradeWindow.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TFrameZelLog;
class TFrameZelProgress;

class TFormZelDatabaseStructureUpgrade : public QDialog, public IZelUpgradeWindow {
    Q_OBJECT
public:
    explicit TFormZelDatabaseStructureUpgrade(QWidget* parent = nullptr);

    void ShowUpgradeWindow() override;
    IZelLog* MainLog() override;
    IZelLog* SQLLog() override;
    IZelProgress* Progress() override;
    bool AskYes(const QString& question) override;
    void EndUpgradeWindow(bool wait) override;

    // Refused with a message while the upgrade runs.
    void reject() override;

    TFrameZelLog* FrameZelLogMain = nullptr;
    QCheckBox* CheckBoxShowSQLLog = nullptr;
    TFrameZelLog* FrameZelLogSQL = nullptr;
    TFrameZelProgress* FrameZelProgress = nullptr;
    QPushButton* ButtonClose = nullptr;
};

// The process's upgrade window, created on first use.
TFormZelDatabaseStructureUpgrade& DatabaseStructureUpgradeForm();
// Makes UpgradeWindow() answer with this window (on the GUI thread).
void InstallDatabaseStructureUpgradeWindow();
