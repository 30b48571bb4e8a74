#pragma once
// What a tree record tells the view that shows it (the widget layer's item
// model implements it): every change of a node's children and of a node's
// own text or images, announced before and after as Qt's models need.
// A top-level node's parent is the tree's root record.
class TZelTreeRecord;

class IZelTreeView {
public:
    virtual ~IZelTreeView() = default;
    virtual void BeginInsertChildren(TZelTreeRecord& parent, int first, int last) = 0;
    virtual void EndInsertChildren() = 0;
    virtual void BeginRemoveChildren(TZelTreeRecord& parent, int first, int last) = 0;
    virtual void EndRemoveChildren() = 0;
    // The children of parent change their order (sorting).
    virtual void BeginReorderChildren(TZelTreeRecord& parent) = 0;
    virtual void EndReorderChildren(TZelTreeRecord& parent) = 0;
    // Text, images or has-children flag of the node changed.
    virtual void NodeChanged(TZelTreeRecord& record) = 0;
};
