/*
 * Builds the security branch's summary by stacking three count frames, and registers six frame
 * classes under string names so the views can create them by name. The frames of the user,
 * logged-in user and group list nodes are the count frames themselves.
 */
#include "Zel/Forms/FrameZelEditSecurityRoot.h"

#include "Zel/Forms/FrameZelEditCount.h"
#include "Zel/Forms/FrameZelEditSecurityGroup.h"
#include "Zel/Forms/FrameZelEditSecurityUser.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"

#include <QVBoxLayout>

TFrameZelEditSecurityRoot::TFrameZelEditSecurityRoot(QWidget* parent) : TFrameZelEdit(parent) {
    auto* layout = new QVBoxLayout(this);
    // Each count frame is parented to this frame, so Qt deletes them together; the stretch below
    // keeps the counts at the top.
    layout->addWidget(new TFrameZelEditCountSQLUser(this));
    layout->addWidget(new TFrameZelEditCountSQLUserLoggedIn(this));
    layout->addWidget(new TFrameZelEditCountSQLGroup(this));
    layout->addStretch();
}

void RegisterZelEditSecurityFrames() {
    RegisterFrameZelEditClass<TFrameZelEditSecurityRoot>(QStringLiteral("TFrameZelEditSecurityRoot"));
    // The list nodes are registered under their node names, not the count classes' own names.
    RegisterFrameZelEditClass<TFrameZelEditCountSQLUser>(QStringLiteral("TFrameZelEditSecurityUserRoot"));
    RegisterFrameZelEditClass<TFrameZelEditCountSQLUserLoggedIn>(
        QStringLiteral("TFrameZelEditSecurityUserLoggedInRoot"));
    RegisterFrameZelEditClass<TFrameZelEditCountSQLGroup>(QStringLiteral("TFrameZelEditSecurityGroupRoot"));
    RegisterFrameZelEditClass<TFrameZelEditSecurityUser>(QStringLiteral("TFrameZelEditSecurityUser"));
    RegisterFrameZelEditClass<TFrameZelEditSecurityGroup>(QStringLiteral("TFrameZelEditSecurityGroup"));
}
