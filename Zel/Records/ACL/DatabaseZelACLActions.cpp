/*
 * Keeps the process-wide list of protected actions in a map keyed by name without regard to letter
 * case, reached only through actions(), which checks for the main thread on every access.
 * LoadACLActions refills the map from the database rows. AddACLAction and CreateACLAction write
 * the row first and file the record only once that has succeeded. FindACLAction looks a name up
 * and hands out a pointer the map keeps owning.
 */
#include "Zel/Records/ACL/DatabaseZelACLActions.h"

#include "Zel/Database/ZelTransaction.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMainThread.h"

#include <map>

namespace {
// Orders names by a case-insensitive compare, so "Edit" and "EDIT" are one key of the map.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
using TActionList = std::map<QString, std::unique_ptr<TZelACLAction>, CaseInsensitiveLess>;

// The function-local static is built on first use, and the main-thread check runs on every call,
// not only the first.
TActionList& actions() {
    RequireMainThread("åtgärdslistan");
    static TActionList list;
    return list;
}

void refuseDuplicate(const QString& name) {
    if (actions().count(name))
        throw EZelInternalError(QStringLiteral("Internt fel: åtgärden ") + name + QStringLiteral(" finns redan"));
}

TZelACLAction* file(std::unique_ptr<TZelACLAction> action) {
    const QString name = action->ACLActionName;
    return actions().emplace(name, std::move(action)).first->second.get();
}
}  // namespace

bool LoadACLActions() {
    // The list is cleared before the read, so a failed read leaves it empty rather than stale.
    actions().clear();
    TGetZelACLActions rows;
    try {
        rows.Execute();
    } catch (const EZelError&) {
        return false;  // the back end has reported the failure
    }
    for (; !rows.EoF(); rows.Next()) {
        auto action = TZelACLAction::New();
        action->ACLActionName = rows.DatabaseField(1)->AsString();
        action->OwnerUserID = rows.DatabaseField(2)->AsInteger();
        action->ACLNodeCode = rows.DatabaseField(3)->AsInteger();
        // Of rows whose names differ only in case, the first one read is kept and later ones are
        // dropped without error.
        if (!actions().count(action->ACLActionName)) file(std::move(action));
    }
    return true;
}

void FreeACLActions() { actions().clear(); }

TZelACLAction* FindACLAction(const QString& name) {
    auto found = actions().find(name);
    return found == actions().end() ? nullptr : found->second.get();
}

TZelACLAction* AddACLAction(std::unique_ptr<TZelACLAction> action) {
    refuseDuplicate(action->ACLActionName);
    action->Insert();
    return file(std::move(action));
}

TZelACLAction* CreateACLAction(const QString& name, int inheritFromACLNodeCode) {
    refuseDuplicate(name);
    auto action = TZelACLAction::New();
    action->ACLActionName = name;
    action->OwnerUserID = 0;
    // The node and the action row are written in one transaction, and the record is filed only
    // after CommitOrThrow returns, so a throw leaves no list entry.
    TZelTransaction transaction;
    action->ACLNodeCode = InsertNewACLNode(inheritFromACLNodeCode, 1);
    action->Insert();
    transaction.CommitOrThrow(QStringLiteral("InsertZelACLAction"));
    return file(std::move(action));
}
