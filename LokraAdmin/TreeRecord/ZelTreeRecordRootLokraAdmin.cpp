/*
 * Keeps a process-wide, ordered registry of top-level branch classes and builds the root's
 * children from it. Branches call RegisterTopLevelClass before the root adds its children.
 * AddChildren then walks the registry in order and adds each class the current user may see.
 * Configure names the root, sets the welcome dashboard as its view and attaches the reading-info
 * report kind once.
 */
#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"

#include "LokraAdmin/Reports/ZelReportKindReadingInfo.h"
#include "Zel/Login/ZelUserInfo.h"

#include <algorithm>

namespace {
// A function-local static is built on first call, so registrations made from other static
// initialisers find it ready.
std::vector<TZelTreeRecordRootLokraAdmin::TTopLevelClass>& topLevelClasses() {
    static std::vector<TZelTreeRecordRootLokraAdmin::TTopLevelClass> classes;
    return classes;
}
}  // namespace

void TZelTreeRecordRootLokraAdmin::RegisterTopLevelClass(const TZelTreeRecordClass& topLevelClass,
                                                         bool administratorsOnly, TPlace place) {
    auto& classes = topLevelClasses();
    const auto found = std::find_if(classes.begin(), classes.end(),
                                    [&](const TTopLevelClass& entry) { return entry.Class == &topLevelClass; });
    if (found != classes.end()) {
        // A repeated registration only updates the administrator flag; with TPlace::Last the entry
        // stays where it was.
        found->AdministratorsOnly = administratorsOnly;
        // Rotating [begin, found+1) moves the found entry to the front and shifts those before it
        // back by one; e.g. A B C, with C registered again as First, gives C A B.
        if (place == TPlace::First) std::rotate(classes.begin(), found, found + 1);
    } else if (place == TPlace::First) {
        classes.insert(classes.begin(), {&topLevelClass, administratorsOnly});
    } else {
        classes.push_back({&topLevelClass, administratorsOnly});
    }
}

const std::vector<TZelTreeRecordRootLokraAdmin::TTopLevelClass>& TZelTreeRecordRootLokraAdmin::TopLevelClasses() {
    return topLevelClasses();
}

void TZelTreeRecordRootLokraAdmin::Configure() {
    TZelTreeRecordRoot::Configure();
    mExplicitDisplayName = QStringLiteral("LokraAdmin");
    // Its view is the welcome dashboard (registered by RegisterReviewFrames).
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditWelcomeLokraAdmin"));
    // The reading list, in the dashboard's filter and order.
    if (!mZelReportKindMapper.Has(TZelReportKindReadingInfo::Class()))
        mZelReportKindMapper.RegisterClass(TZelReportKindReadingInfo::Class());
}

void TZelTreeRecordRootLokraAdmin::AddChildren() {
    TZelTreeRecordRoot::AddChildren();
    // The administrator check is made each time children are added, not at registration, so one
    // registry serves every user.
    const bool administrator = UserInfo().Administrator();
    for (const TTopLevelClass& entry : topLevelClasses())
        if (administrator || !entry.AdministratorsOnly) AddChildClassToRoot(*entry.Class);
}
