/*
 * Holds three record pick lists on the alternate connection, and one region list filled by its own
 * queries. When OfOrganizationCode is set, the organization list narrows itself through a run-time
 * condition that becomes part of its cache key; the counter-reader list reuses it for another item
 * class. The region list is keyed by parent, adds a "<saknas>" entry and is sorted by name.
 */
#include "Zel/TreeRecord/ZelEditAlternativesKinds.h"

#include "Zel/Core/ZelFormat.h"
#include "Zel/Records/DatabaseZelCountryParts.h"
#include "Zel/Records/DatabaseZelOrganization.h"
#include "Zel/TreeRecord/ZelRecordConnection.h"

TZelEditAlternativesZelItemOrganization::TZelEditAlternativesZelItemOrganization()
    : TZelEditAlternativesZelItemOrganization(QStringLiteral("TZelEditAlternativesZelItemOrganization"),
                                              &TZelItemOrganization::Class()) {}

TZelEditAlternativesZelItemOrganization::TZelEditAlternativesZelItemOrganization(const QString& className,
                                                                                 const TZelItemClass* itemClass)
    : TZelEditAlternativesZelItem(className, itemClass) {
    mUsesAlternateDatabaseConnection = true;
}

void TZelEditAlternativesZelItemOrganization::ConfigureRunTimeExtraCondition() {
    // The base clears the condition first, so with code -1 no restriction remains from an earlier
    // call.
    TZelEditAlternativesZelItem::ConfigureRunTimeExtraCondition();
    if (mOfOrganizationCode == -1) return;
    // A throwaway item supplies the key part name and the table sub-code the statement needs.
    const std::unique_ptr<TZelItem> probe = mZelItemClass->Create();
    // Keeps rows whose first key part is an organization related to OfOrganizationCode, with a
    // TableSubCode that shares at least one bit with the item's sub-code.
    mRunTimeExtraCondition = Format(
        QStringLiteral(" and k.%s in (select RelatedOrganizationCode from OrganizationOrganizationInfo "
                       "where OrganizationCode=%d and (TableSubCode & %d)>0) "),
        probe->GetPrimaryKeyPartName(0), mOfOrganizationCode, probe->ZelObjectTableSubCode());
}

QString TZelEditAlternativesZelItemOrganization::GetDisplayName(const TZelItem* object) const {
    const auto* organization = dynamic_cast<const TOrganization*>(object);
    if (!organization || organization->Comment.isEmpty()) return TZelEditAlternativesZelItem::GetDisplayName(object);
    // For name North and comment main this gives "North (main)". Objects of other classes and
    // empty comments fall back to the item's own name.
    return organization->GetDisplayName() + QStringLiteral(" (") + organization->Comment + u')';
}

TZelEditAlternativesCounterReader::TZelEditAlternativesCounterReader()
    : TZelEditAlternativesZelItemOrganization(QStringLiteral("TZelEditAlternativesCounterReader"),
                                              &TZelItemCounterReader::Class()) {}

TZelEditAlternativesOrganization::TZelEditAlternativesOrganization()
    : TZelEditAlternativesZelItem(QStringLiteral("TZelEditAlternativesOrganization"), &TOrganization::Class()) {
    mUsesAlternateDatabaseConnection = true;
}

TZelEditAlternativesRegions::TZelEditAlternativesRegions()
    : TZelEditAlternatives(QStringLiteral("TZelEditAlternativesRegions")) {}

QString TZelEditAlternativesRegions::GetCacheKey() {
    // Parent 12 adds |P12 and the top regions add |P-1, so each parent's list is cached on its
    // own.
    return TZelEditAlternatives::GetCacheKey() + QStringLiteral("|P") + QString::number(mParentRegionCode);
}

void TZelEditAlternativesRegions::GetAlternatives() {
    ReleaseAlternatives();
    TZelRecordConnection connection(true);
    const auto addRows = [this](TZelQuery& rows) {
        for (; !rows.EoF(); rows.Next()) {
            auto region = TZelRegion::New();
            // Column 1 holds the region code and column 6 its name; other columns are not read.
            region->RegionCode = rows.DatabaseField(1)->AsInteger();
            region->Name = rows.DatabaseField(6)->AsString();
            const QString name = region->Name;
            Add(name, std::move(region));
        }
    };
    if (mParentRegionCode == -1) {
        TGetZelRegionsWithNoParent regions;
        regions.Execute();
        addRows(regions);
    } else {
        TGetZelRegionsWithParent regions;
        regions.Execute(mParentRegionCode);
        addRows(regions);
    }
    // The extra entry carries only a name and is sorted in with the others.
    const QString missingName = QStringLiteral("<saknas>");
    auto missing = TZelRegion::New();
    missing->Name = missingName;
    Add(missingName, std::move(missing));
    SortByName();
}

QString TZelEditAlternativesRegions::GetDisplayName(const TZelItem* object) const {
    const auto* region = dynamic_cast<const TZelRegion*>(object);
    return region ? region->Name : QString();
}

QString TZelEditAlternativesRegions::GetStringCode(const TZelItem* object) const {
    const auto* region = dynamic_cast<const TZelRegion*>(object);
    // Anything not a region, including no object, gives -1.
    return QString::number(region ? region->RegionCode : -1);
}
