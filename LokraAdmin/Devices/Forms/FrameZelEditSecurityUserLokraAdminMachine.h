#pragma once
// A handheld device: the user frame with the machine's name, company and mail
// address in place of login name, position and department, without the
// login controls. A machine's name comes from the mobile side and is not
// edited here, except while the machine is being created.
#include "Zel/Forms/FrameZelEditSecurityUser.h"

class TFrameZelEditSecurityUserLokraAdminMachine : public TFrameZelEditSecurityUser {
    Q_OBJECT
public:
    using TFrameZelEditSecurityUser::TFrameZelEditSecurityUser;
    QString GetCaption() const override { return QStringLiteral("Maskin"); }

protected:
    void InitFrame() override;
    void Transfer() override;
};
