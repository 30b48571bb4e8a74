/*
 * Asks the database, in a single select, for the current user's read-or-write or write right on a
 * set of node codes, and returns a map from each code to its answer.
 */
#include "Zel/TreeRecord/ZelACLNodeRights.h"

#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Records/CurrentUserID.h"

#include <QStringList>

std::map<int, bool> UserRightsOfACLNodes(const std::set<int>& aclNodeCodes, TZelACLAccess access) {
    std::map<int, bool> rights;
    if (aclNodeCodes.empty()) return rights;
    QStringList codes;
    for (int code : aclNodeCodes) {
        codes << QString::number(code);
        // Every code starts as false, so a code the query does not return reads as no right.
        rights[code] = false;
    }
    const QString test = access == TZelACLAccess::Write ? QStringLiteral("GetHasUserWriteRights")
                                                        : QStringLiteral("GetHasUserReadOrWriteRights");
    // For codes {3, 7} and Write, the statement selects n and GetHasUserWriteRights(n, user) from
    // unnest(array[3,7]) n; a result above zero counts as a right.
    auto query = OpenQueryFormat(QStringLiteral("select n,%s(n,%d) from unnest(array[%s]::integer[]) n"), test,
                                 CurrentUserID(), codes.join(u','));
    for (; !query->EoF(); query->Next())
        rights[query->DatabaseField(1)->AsInteger()] = query->DatabaseField(2)->AsInteger() > 0;
    return rights;
}
