#pragma once
// Count frames: read-only view tabs that show how many children a node has.
#include "Zel/Forms/FrameZelEdit.h"

class QLabel;
class QLineEdit;
class TZelTreeRecordClass;

class TFrameZelEditCount : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditCount(QWidget* parent = nullptr);
    static bool ReadOnly() { return true; }
    int Count() const { return mCount; }

    QLabel* LabelCount;
    QLineEdit* EditCount;

protected:
    void Transfer() override;
    int mCount = -1;
};

// The children of the frame's node (or of a fresh node of
// ExplicitZelTreeRecordClass): counted by SQL when the node has child kinds,
// else the nodes in the tree.
class TFrameZelEditCountZelItem : public TFrameZelEditCount {
    Q_OBJECT
public:
    using TFrameZelEditCount::TFrameZelEditCount;
    void SetExplicitZelTreeRecordClass(const TZelTreeRecordClass* recordClass) {
        mExplicitZelTreeRecordClass = recordClass;
    }
    void SetForceTreeCount(bool force) { mForceTreeCount = force; }

protected:
    void ConfigureFrame() override { mForceTreeCount = false; }
    void Transfer() override;

    const TZelTreeRecordClass* mExplicitZelTreeRecordClass = nullptr;
    bool mForceTreeCount = false;
};

// The first integer of mSQLClause (-1 without a row); kinds set it in Load.
class TFrameZelEditCountSQL : public TFrameZelEditCount {
    Q_OBJECT
public:
    using TFrameZelEditCount::TFrameZelEditCount;

protected:
    void Load() override;
    QString mSQLClause;
};

class TFrameZelEditCountSQLGroup : public TFrameZelEditCountSQL {
    Q_OBJECT
public:
    using TFrameZelEditCountSQL::TFrameZelEditCountSQL;

protected:
    void Load() override;
};

class TFrameZelEditCountSQLUser : public TFrameZelEditCountSQL {
    Q_OBJECT
public:
    using TFrameZelEditCountSQL::TFrameZelEditCountSQL;

protected:
    void Load() override;
};

class TFrameZelEditCountSQLUserLoggedIn : public TFrameZelEditCountSQL {
    Q_OBJECT
public:
    using TFrameZelEditCountSQL::TFrameZelEditCountSQL;

protected:
    void Load() override;
};

// Registers the count frames under their class names.
void RegisterZelEditCountFrames();
