#pragma once
// The root of the program's tree, "LokraAdmin": not shown itself; its
// children are the top-level branches, in the order the branches register
// themselves (RegisterTopLevelClass, at start). A branch for administrators
// only is left out for other users.
#include "Zel/TreeRecord/ZelTreeRecordRoot.h"

#include <vector>

class TZelTreeRecordRootLokraAdmin : public TZelTreeRecordRoot {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordRootLokraAdmin)
public:
    struct TTopLevelClass {
        const TZelTreeRecordClass* Class;
        bool AdministratorsOnly;
    };
    enum class TPlace { Last, First };
    // Adds a top-level branch after (or before) those registered so far; a
    // class registered again keeps its place, unless it asks to be first.
    static void RegisterTopLevelClass(const TZelTreeRecordClass& topLevelClass, bool administratorsOnly,
                                      TPlace place = TPlace::Last);
    static const std::vector<TTopLevelClass>& TopLevelClasses();

protected:
    void Configure() override;
    void AddChildren() override;
};
