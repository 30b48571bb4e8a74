#pragma once
// The program's tree: rooted in "LokraAdmin" with its top-level branches.
#include "Zel/Forms/FrameZelTree.h"

class TFrameZelTreeLokraAdmin : public TFrameZelTree {
    Q_OBJECT
public:
    explicit TFrameZelTreeLokraAdmin(QWidget* parent = nullptr);
};
