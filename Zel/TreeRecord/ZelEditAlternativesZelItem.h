#pragma once
// A pick list of the records of one class: every row of the class's list
// statement (with the list's conditions), named by the record's display name
// and coded by one of its key parts.
#include "Zel/TreeRecord/ZelEditAlternatives.h"

class TZelEditAlternativesZelItem : public TZelEditAlternatives {
public:
    // Only records whose access-control node gives the current user write
    // access (the node alone, without the owner rule).
    bool OnlyWithWriteRights() const { return mOnlyWithWriteRights; }
    void SetOnlyWithWriteRights(bool only) { mOnlyWithWriteRights = only; }
    bool NoSort() const { return mNoSort; }
    void SetNoSort(bool noSort) { mNoSort = noSort; }

    // The record's display name; the empty name for none.
    QString GetDisplayName(const TZelItem* object) const override;
    // Key part PrimaryKeyPartIndex as text; "-1" for none.
    QString GetStringCode(const TZelItem* object) const override;
    int GetIntegerCode(const TZelItem* object) const override;

protected:
    TZelEditAlternativesZelItem(const QString& className, const TZelItemClass* itemClass);

    void GetAlternatives() override;
    // The kind's key, then item class, table, run-time condition and the
    // write-rights flag.
    QString GetCacheKey() override;
    virtual void ConfigureRunTimeExtraCondition() { mRunTimeExtraCondition.clear(); }

    const TZelItemClass* mZelItemClass;
    QString mRunTimeExtraCondition;
    bool mOnlyWithWriteRights = false;
    bool mNoSort = false;
    // The records live in the back-office database.
    bool mUsesAlternateDatabaseConnection = false;

private:
    // " and k.<key part> in (...) " for the include-only codes, each written
    // as a number or a quoted text; empty without such codes.
    QString includeOnlyRestriction(const TZelItem& probe) const;
};
