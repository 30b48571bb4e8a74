#pragma once
// The current user's rights on many access-control nodes in one statement:
// the server's own tests (GetHasUserReadOrWriteRights, GetHasUserWriteRights)
// applied to every node at once, for lists that would otherwise ask once per
// row. Without the owner rule: callers add it.
#include <map>
#include <set>

enum class TZelACLAccess { ReadOrWrite, Write };

// Node code -> whether the node gives the current user that access.
std::map<int, bool> UserRightsOfACLNodes(const std::set<int>& aclNodeCodes, TZelACLAccess access);
