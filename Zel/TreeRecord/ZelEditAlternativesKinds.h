#pragma once
// The program's pick lists: organizations, counter readers and regions, all
// of the back-office database (alternate connection).
#include "Zel/TreeRecord/ZelEditAlternativesZelItem.h"

// Organizations with any sub-code bit; with OfOrganizationCode set, only
// those related to that organization as the item's kind.
class TZelEditAlternativesZelItemOrganization : public TZelEditAlternativesZelItem {
public:
    TZelEditAlternativesZelItemOrganization();
    int OfOrganizationCode() const { return mOfOrganizationCode; }
    void SetOfOrganizationCode(int code) { mOfOrganizationCode = code; }
    // The organization's name, with its comment in parentheses when it has one.
    QString GetDisplayName(const TZelItem* object) const override;

protected:
    TZelEditAlternativesZelItemOrganization(const QString& className, const TZelItemClass* itemClass);
    void ConfigureRunTimeExtraCondition() override;

    int mOfOrganizationCode = -1;
};

// The counter readers (the pen user frame chooses the pen's reader here).
class TZelEditAlternativesCounterReader : public TZelEditAlternativesZelItemOrganization {
public:
    TZelEditAlternativesCounterReader();
};

// Every organization.
class TZelEditAlternativesOrganization : public TZelEditAlternativesZelItem {
public:
    TZelEditAlternativesOrganization();
};

// The regions below ParentRegionCode (-1: the top regions), and "<saknas>"
// with code -1, sorted by name.
class TZelEditAlternativesRegions : public TZelEditAlternatives {
public:
    TZelEditAlternativesRegions();
    int ParentRegionCode() const { return mParentRegionCode; }
    void SetParentRegionCode(int code) { mParentRegionCode = code; }

    QString GetDisplayName(const TZelItem* object) const override;
    QString GetStringCode(const TZelItem* object) const override;

protected:
    void GetAlternatives() override;
    // Lists of different parents are different lists.
    QString GetCacheKey() override;

private:
    int mParentRegionCode = -1;
};
