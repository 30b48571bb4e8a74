#pragma once
// Year, month and day nodes that group a date-stamped child class by the
// date column of a period root (a node configured with
// PeriodGrouperLevelRoot, the child class and the column). Each node takes
// child class, column and inheritable condition from its parent; a day node
// has the grouped records as its children.
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <optional>

class TZelTreeRecordPeriodGrouper : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordPeriodGrouper)
public:
    int Year = -1;
    int Month = -1;
    int Day = -1;

    QString GetDisplayName() const override;
    // The parent's image.
    int GetImageIndex() const override;
    // The condition on the grouped table (alias k) that selects this period:
    // the inherited condition and a half-open range of the date column.
    const QString& PeriodCondition() const { return mPeriodCondition; }
    void Refresh(bool quick = true) override;

protected:
    void Configure() override;
    void ConfigureLoaded() override;
    // Year from column 1, month from 2, day from 3 (as the level has them),
    // then the count of state matches when the grouping query brought one.
    void LoadFromDB(TZelQuery& query, bool includesValues) override;
    // The inherited children, then the next level's nodes in date order.
    void AddChildren() override;
    virtual TPeriodGrouperLevel Level() const { return PeriodGrouperLevelNone; }

private:
    QString mPeriodCondition;
    std::optional<int> mStateCount;
};

class TZelTreeRecordPeriodGrouperYear : public TZelTreeRecordPeriodGrouper {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordPeriodGrouperYear)
protected:
    TPeriodGrouperLevel Level() const override { return PeriodGrouperLevelYear; }
};

class TZelTreeRecordPeriodGrouperMonth : public TZelTreeRecordPeriodGrouper {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordPeriodGrouperMonth)
protected:
    TPeriodGrouperLevel Level() const override { return PeriodGrouperLevelMonth; }
};

class TZelTreeRecordPeriodGrouperDay : public TZelTreeRecordPeriodGrouper {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordPeriodGrouperDay)
protected:
    TPeriodGrouperLevel Level() const override { return PeriodGrouperLevelDay; }
};
