#include "LokraAdmin/App/FormZelMainLokraAdmin.h"

#include "LokraAdmin/App/FrameZelMainLokraAdmin.h"

void TFormZelMainLokraAdmin::CreateMainFrame() {
    mFrameZelMainClass = FrameClass<TFrameZelMainLokraAdmin>();
    TFormZelMain::CreateMainFrame();
}
