/*
 * Locks the given route rows with select ... for update in ascending code order and holds them
 * until the caller's transaction ends. A failed statement raises EZelError.
 */
#include "LokraAdmin/Routes/ZelRouteLock.h"

#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Database/ZelQuery.h"

#include <QList>

void LockZelRoutes(std::initializer_list<int> zelRouteCodes) {
    TZelQuery query;
    if (!query.ExecuteSQL(QStringLiteral("select ZelRouteCode from ZelRoute where ZelRouteCode=any(%1) "
                                         "order by ZelRouteCode for update")
                              .arg(IntegerArraySQL(QList<int>(zelRouteCodes)))))
        throw EZelError(QStringLiteral("LockZelRoutes misslyckades"));
}
