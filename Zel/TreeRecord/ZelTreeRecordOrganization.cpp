/*
 * Organisation nodes open the organisation edit frame. A new organisation created directly under
 * another organisation node takes that parent's OrganizationCode as its ParentOrganizationCode.
 * Counter-reader nodes reuse all of this, but show a counter-reader item with their own default
 * image.
 */
#include "Zel/TreeRecord/ZelTreeRecordOrganization.h"

#include "Zel/Records/DatabaseZelOrganization.h"

void TZelTreeRecordOrganization::Configure() {
    TZelTreeRecord::Configure();
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditOrganization"));
}

TOrganization& TZelTreeRecordOrganization::Organization() const { return static_cast<TOrganization&>(*ZelItem()); }

bool TZelTreeRecordOrganization::PreNew() {
    if (!TZelTreeRecord::PreNew()) return false;
    if (auto* parent = dynamic_cast<TZelTreeRecordOrganization*>(GetParentRecord()); parent && parent->ZelItem())
        Organization().ParentOrganizationCode = parent->Organization().OrganizationCode;
    return true;
}

void TZelTreeRecordOrganizationCounterReader::Configure() {
    TZelTreeRecordOrganization::Configure();
    SetZelItemClass(&TZelItemCounterReader::Class());
    mDefaultImageIndex = 47;
}
