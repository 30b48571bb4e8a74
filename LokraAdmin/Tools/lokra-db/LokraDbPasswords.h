#pragma once
// The passwords of a new installation's login roles. A password the
// installation file gives is used, unless it is one of the built-in ones,
// which a new installation never uses (they are known to everyone who has
// the program): that is refused. A password the file does not give is
// generated, and the generated ones are written once to a new file that
// only the caller may read, in the installation file's form.
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Database/Upgrade/ZelDatabaseRoles.h"

#include <QString>

// The logins with their passwords; false with the reason in error, and then
// nothing is written.
bool ChooseInstallationPasswords(const TInstallationParameters& parameters, const QString& passwordFile,
                                 TZelDatabaseLogins& logins, QString& error);
// A new password of letters and digits.
QString NewRolePassword();
