#pragma once
// Where tree records reach the windows without linking them: the widget
// layer installs the edit form, the print dialog and the rights dialog here
// at start. Unset hooks make the commands fail (edit, rights) or report an
// internal error (print), so that a headless program never opens a window.
#include "Zel/TreeRecord/ZelAutoEdit.h"

#include <QString>

#include <functional>
#include <memory>

class IZelEditForm {
public:
    virtual ~IZelEditForm() = default;
    // Runs the edit frame registered under frameClassName in the edit form.
    // Modal: true after OK saved (autoEdit.Save), false after Cancel.
    // Non-modal: true once the form is shown; the form keeps autoEdit.
    virtual bool AutoEdit(const QString& frameClassName, const TZelAutoEditPtr& autoEdit) = 0;
};

// An edit frame that files users' documents (the FileUser commands).
class IZelFileUserFrame {
public:
    virtual ~IZelFileUserFrame() = default;
    virtual bool FileUser(int index) = 0;
};

using TZelTreeRecordPrintMethod = std::function<bool(TZelTreeRecord& record, bool preview)>;
using TZelEditSecurityMethod = std::function<bool(int aclNodeCode, int ownerUserID, bool readOnly)>;

struct TZelTreeRecordHooks {
    std::shared_ptr<IZelEditForm> EditForm;
    TZelTreeRecordPrintMethod PrintOrPreview;
    TZelEditSecurityMethod EditSecurity;
};

// The process-wide hooks (GUI thread only).
TZelTreeRecordHooks& ZelTreeRecordHooks();
