/*
 * Adapts the user edit frame to a handheld machine. It relabels three fields and hides the login
 * controls. Editing the machine name is allowed only for a record that is not yet in the tree, and
 * only when the frame is not read-only.
 */
#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminMachine.h"

#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QLabel>
#include <QLineEdit>

void TFrameZelEditSecurityUserLokraAdminMachine::InitFrame() {
    TFrameZelEditSecurityUser::InitFrame();
    LabelLoginName->setText(QStringLiteral("Maskinnamn"));
    LabelPosition->setText(QStringLiteral("Företag"));
    LabelDepartment->setText(QStringLiteral("Mailadress"));
    HideLoginControls();
}

void TFrameZelEditSecurityUserLokraAdminMachine::Transfer() {
    TFrameZelEditSecurityUser::Transfer();
    // A new machine, not yet in the tree, needs its name.
    const TZelTreeRecord* record = ZelTreeRecord();
    EditLoginName->setEnabled(record && !record->HasNode() && !mReadOnly);
}
