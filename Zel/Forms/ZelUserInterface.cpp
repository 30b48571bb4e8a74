#include "Zel/Forms/ZelUserInterface.h"

#include "Zel/Database/ZelSQLWait.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/ZelLogWindow.h"
#include "Zel/Forms/ZelProcessWindow.h"

#include <QGuiApplication>

void InstallZelUserInterface() {
    InstallLogWindow();
    InstallMessageBox();
    // The cursor belongs to the GUI thread; queries on other threads show nothing.
    SetSQLWaitHooks({
        [] {
            if (OnWidgetThread()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        },
        [] {
            if (OnWidgetThread()) QGuiApplication::restoreOverrideCursor();
        },
    });
}
