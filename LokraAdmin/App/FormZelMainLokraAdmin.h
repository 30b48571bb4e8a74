#pragma once
// LokraAdmin's main window: the framework's window with the product's frame.
#include "Zel/Forms/FormZelMain.h"

#include <QIcon>

// The program's picture (LokraAdmin/App/lokraadmin.svg): its windows, the
// About window and the desktop entry show it.
QIcon LokraAdminIcon();

class TFormZelMainLokraAdmin : public TFormZelMain {
    Q_OBJECT
public:
    // Makes the program's picture the icon of all its windows.
    explicit TFormZelMainLokraAdmin(QWidget* parent = nullptr);

protected:
    void CreateMainFrame() override;
};
