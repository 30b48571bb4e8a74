#pragma once
// The root kind of a navigation tree: not shown itself; its AddChildren
// adds the top-level nodes (AddChildClassToRoot). Its caption is the
// program's name.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordRoot : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordRoot)
public:
    QString GetCaptionName() const override;
};
