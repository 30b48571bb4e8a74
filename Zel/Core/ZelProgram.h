#pragma once
// Identity of the running program: the name that captions, messages and the
// default data-source name derive from, and the folder of the program file.
#include <QString>

QString GetProgramName();     // "LokraAdmin"
QString GetProgramFolder();   // folder of the executable
QString GetCompanyName();     // "Zel"
QString GetProgramVersion();  // from the build
QString GetProgramBuildDate();
QString GetAccountName();     // the account the process runs as
