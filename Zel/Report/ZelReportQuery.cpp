/*
 * Runs a report's statement in a new query and hands it over, throwing EZelError::Failed(what) if
 * it fails.
 */
#include "Zel/Report/ZelReportQuery.h"

#include "Zel/Core/ZelErrors.h"

std::unique_ptr<TZelQuery> OpenReportQuery(const QString& sql, const QString& what) {
    auto query = std::make_unique<TZelQuery>();
    if (!query->ExecuteSQL(sql)) throw EZelError::Failed(what);
    return query;
}
