/*
 * Keeps the users' node kind in one process-wide pointer and, when it is set, offers the category
 * "Användare" in each new search window.
 */
#include "LokraAdmin/App/FormZelSearchLokraAdmin.h"

#include "Zel/Forms/FrameZelTree.h"

namespace {
// A function-local static is set up on first use, whatever order the static objects start in; it
// stays null until SetUserTreeRecordClass sets it.
const TZelTreeRecordClass*& userTreeRecordClass() {
    static const TZelTreeRecordClass* userClass = nullptr;
    return userClass;
}
}  // namespace

TFormZelSearchLokraAdmin::TFormZelSearchLokraAdmin(QWidget* parent) : TFormZelSearch(parent) {
    // Read once per window, so a window built before the kind is set never gets the category. The
    // same placeholder %0:s appears in all five case-insensitive ilike comparisons.
    if (const TZelTreeRecordClass* users = userTreeRecordClass())
        RegisterSearchable(QStringLiteral("Användare"), *users,
                           QStringLiteral("and (k.LoginName ilike %0:s or k.FirstName ilike %0:s or k.LastName ilike "
                                          "%0:s or k.Position ilike %0:s or k.Department ilike %0:s)"));
}

void TFormZelSearchLokraAdmin::SetUserTreeRecordClass(const TZelTreeRecordClass* userClass) {
    userTreeRecordClass() = userClass;
}

const TZelTreeRecordClass* TFormZelSearchLokraAdmin::UserTreeRecordClass() { return userTreeRecordClass(); }
