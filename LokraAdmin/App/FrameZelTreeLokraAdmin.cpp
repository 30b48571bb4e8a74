/*
 * Sets the tree frame's root record class to the LokraAdmin root, so the tree is built from it.
 */
#include "LokraAdmin/App/FrameZelTreeLokraAdmin.h"

#include "LokraAdmin/TreeRecord/ZelTreeRecordRootLokraAdmin.h"

TFrameZelTreeLokraAdmin::TFrameZelTreeLokraAdmin(QWidget* parent) : TFrameZelTree(parent) {
    mTreeRecordRootClass = &TZelTreeRecordRootLokraAdmin::Class();
}
