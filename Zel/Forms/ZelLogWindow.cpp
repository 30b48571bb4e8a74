#include "Zel/Forms/ZelLogWindow.h"

#include "Zel/Forms/FormZelLog.h"
#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Core/ZelLog.h"

TFormZelLog& LogWindowForm() {
    return ProcessWindow<TFormZelLog>([](TFormZelLog& form) { form.FrameZelLogMain->SetIncludeDateTime(true); });
}

void InstallLogWindow() {
    SetLogWindowProvider([](bool show) -> IZelLog* {
        // Windows live on the GUI thread; other threads log to the Qt log instead.
        if (!OnWidgetThread()) return nullptr;
        TFormZelLog& form = LogWindowForm();
        if (show) {
            form.show();
            form.raise();
        }
        return form.FrameZelLogMain;
    });
}
