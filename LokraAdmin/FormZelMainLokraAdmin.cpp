/*
 * Sets the frame class to TFrameZelMainLokraAdmin before the base form creates its main frame.
 */
#include "LokraAdmin/FormZelMainLokraAdmin.h"

#include "LokraAdmin/FrameZelMainLokraAdmin.h"

void TFormZelMainLokraAdmin::CreateMainFrame() {
    mFrameZelMainClass = FrameClass<TFrameZelMainLokraAdmin>();
    TFormZelMain::CreateMainFrame();
}
