#pragma once
// LokraAdmin's main window: the framework's window with the product's frame.
#include "Zel/Forms/FormZelMain.h"

class TFormZelMainLokraAdmin : public TFormZelMain {
    Q_OBJECT
public:
    using TFormZelMain::TFormZelMain;

protected:
    void CreateMainFrame() override;
};
