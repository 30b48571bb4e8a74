#pragma once
// The database roles the scripts grant to, as the scripts write them
// (unquoted, so the server knows them in lower case). The logins of an
// installation are members of these roles.
#include <QString>

inline QString ZelProductRole() { return QStringLiteral("Lokra"); }
inline QString ZelKvarnRole() { return QStringLiteral("Kvarn"); }
