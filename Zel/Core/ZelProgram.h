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

// The program speaks Swedish: dates, month names and numbers in its windows,
// reports and files follow it whatever the desktop's or the shell's language
// (a C or English locale gave "October", "20 Oct 2026" and "3478.0"), and its
// texts are UTF-8 also where the environment names no character set. The
// program and its command-line tools call this at start, after the application object.
void SetZelProgramLocale();
