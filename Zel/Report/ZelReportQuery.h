#pragma once
// The statements reports read their rows with. A statement the database
// refuses must not print as an empty list: it raises EZelError
// "<what> misslyckades", which ends the print command with its message.
#include "Zel/Database/ZelQuery.h"

#include <memory>

std::unique_ptr<TZelQuery> OpenReportQuery(const QString& sql, const QString& what);
