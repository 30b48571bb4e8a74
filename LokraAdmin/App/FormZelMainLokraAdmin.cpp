/*
 * Gives the main window and the application the program's icon and makes the main frame a
 * TFrameZelMainLokraAdmin.
 */
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"

#include "LokraAdmin/App/FrameZelMainLokraAdmin.h"
#include "Zel/Forms/ZelImages.h"

#include <QApplication>

QIcon LokraAdminIcon() { return ZelSvgIcon(QStringLiteral(":/lokraadmin/lokraadmin.svg")); }

TFormZelMainLokraAdmin::TFormZelMainLokraAdmin(QWidget* parent) : TFormZelMain(parent) {
    QApplication::setWindowIcon(LokraAdminIcon());
    setWindowIcon(LokraAdminIcon());
}

void TFormZelMainLokraAdmin::CreateMainFrame() {
    // The frame class must be set before the base creates the frame.
    mFrameZelMainClass = FrameClass<TFrameZelMainLokraAdmin>();
    TFormZelMain::CreateMainFrame();
}
