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
    // Appends a top-level branch; a class registered again keeps its place.
    static void RegisterTopLevelClass(const TZelTreeRecordClass& topLevelClass, bool administratorsOnly);
    static const std::vector<TTopLevelClass>& TopLevelClasses();

protected:
    void Configure() override;
    void AddChildren() override;
};
