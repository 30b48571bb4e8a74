#pragma once
// Where the calling thread's back end reports database errors: the error log
// set with SetZelLogErrors, else the log window, and nothing while the
// show-errors switch is off. Every back end keeps this state current
// (TZelDatabase does), so the reporting needs no connection.
#include "Zel/Core/ZelLog.h"

#include <QString>

void SetDatabaseErrorLog(IZelLog* log);
void SetDatabaseShowErrors(bool on);
bool DatabaseErrorsShown();
// prefix + text into the thread's error log, or the text as an error line of
// the log window when no log is set; nothing while errors are hidden.
void ReportDatabaseError(const QString& prefix, const QString& text);
