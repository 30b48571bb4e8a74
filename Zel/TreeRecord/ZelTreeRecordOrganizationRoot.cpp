/*
 * Sets the counter readers' root image and singleton code after the base root configuration.
 */
#include "Zel/TreeRecord/ZelTreeRecordOrganizationRoot.h"

void TZelTreeRecordOrganizationRootCounterReader::Configure() {
    TZelTreeRecordOrganizationRoot::Configure();
    mDefaultImageIndex = 47;
    mACLSingletonCode = 5;
}
