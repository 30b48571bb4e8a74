/*
 * Serves the upgrade code through the IZelUpgradeWindow interface: the upgrade calls
 * ShowUpgradeWindow, writes through MainLog, SQLLog and Progress, may ask through AskYes and ends
 * with EndUpgradeWindow. The close button is the state these calls share: ShowUpgradeWindow
 * disables it, EndUpgradeWindow enables it, and reject refuses to close while it is disabled.
 * InstallDatabaseStructureUpgradeWindow registers the window from ProcessWindow as the provider.
 */
#include "Zel/Forms/FormZelDatabaseStructureUpgrade.h"

#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/FrameZelProgress.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Core/ZelMessages.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormZelDatabaseStructureUpgrade::TFormZelDatabaseStructureUpgrade(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelDatabaseStructureUpgrade"));
    setWindowTitle(QStringLiteral("Uppgradering av databasstruktur"));
    FrameZelLogMain = new TFrameZelLog(this);
    FrameZelLogMain->setObjectName(QStringLiteral("FrameZelLogMain"));
    FrameZelLogMain->setMinimumSize(489, 121);
    CheckBoxShowSQLLog = new QCheckBox(QStringLiteral("Visa SQL-logg"), this);
    CheckBoxShowSQLLog->setObjectName(QStringLiteral("CheckBoxShowSQLLog"));
    FrameZelLogSQL = new TFrameZelLog(this);
    FrameZelLogSQL->setObjectName(QStringLiteral("FrameZelLogSQL"));
    FrameZelLogSQL->setMinimumSize(489, 97);
    FrameZelLogSQL->setVisible(false);
    // The SQL log starts hidden and only the check box shows it; the stretch factors 5 and 4 below
    // share the height when both logs are visible.
    connect(CheckBoxShowSQLLog, &QCheckBox::toggled, FrameZelLogSQL, &QWidget::setVisible);
    FrameZelProgress = new TFrameZelProgress(this);
    FrameZelProgress->setObjectName(QStringLiteral("FrameZelProgress"));
    FrameZelProgress->setFixedHeight(25);
    ButtonClose = new QPushButton(QStringLiteral("Stäng"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setFixedSize(75, 25);
    ButtonClose->setAutoDefault(false);
    ButtonClose->setEnabled(false);
    ConnectZelCommand(ButtonClose, &QPushButton::clicked, this, [this] { close(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(19, 12, 19, 12);
    layout->addWidget(FrameZelLogMain, 5);
    layout->addWidget(CheckBoxShowSQLLog);
    layout->addWidget(FrameZelLogSQL, 4);
    layout->addWidget(FrameZelProgress);
    layout->addLayout(buttons);
    resize(527, 337);
}

void TFormZelDatabaseStructureUpgrade::ShowUpgradeWindow() {
    // Disabled again on every show, so a second upgrade in the same window cannot be closed before
    // it ends either.
    ButtonClose->setEnabled(false);
    // Nothing else may be used while the database changes under it.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
}

IZelLog* TFormZelDatabaseStructureUpgrade::MainLog() { return FrameZelLogMain; }
IZelLog* TFormZelDatabaseStructureUpgrade::SQLLog() { return FrameZelLogSQL; }
IZelProgress* TFormZelDatabaseStructureUpgrade::Progress() { return FrameZelProgress; }

bool TFormZelDatabaseStructureUpgrade::AskYes(const QString& question) {
    // Only Yes counts; No and Cancel both give false.
    return TFormZelMessageBox::Instance().DoMessageDlg(question, mtConfirmation, mbYes | mbNo | mbCancel) == mrYes;
}

void TFormZelDatabaseStructureUpgrade::EndUpgradeWindow(bool wait) {
    ButtonClose->setEnabled(true);
    if (!wait) {
        close();
        return;
    }
    // Waiting on a hidden window would never end, because finished comes only when the user closes
    // it.
    if (!isVisible()) return;
    QEventLoop loop;
    // The nested loop keeps the window responsive; the close button's close() leads to reject,
    // which now passes to QDialog::reject, emits finished and ends the loop.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void TFormZelDatabaseStructureUpgrade::reject() {
    // Escape and the title-bar close both reach here through QDialog, so neither can interrupt the
    // upgrade.
    if (!ButtonClose->isEnabled()) {
        ShowMessageDialog(QStringLiteral("Du måste vänta tills databasstrukturuppgraderingen är klar!"));
        return;
    }
    QDialog::reject();
}

TFormZelDatabaseStructureUpgrade& DatabaseStructureUpgradeForm() {
    return ProcessWindow<TFormZelDatabaseStructureUpgrade>();
}

void InstallDatabaseStructureUpgradeWindow() {
    SetUpgradeWindowProvider([]() -> IZelUpgradeWindow* {
        // Widgets may only be used on the GUI thread, so callers on other threads get no window.
        if (!OnWidgetThread()) return nullptr;
        return &DatabaseStructureUpgradeForm();
    });
}
