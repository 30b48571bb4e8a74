/*
 * Configures the counter-reader branch root to read through the alternate database connection
 * without object security and to stay visible while it has children. It adds the LokraAdmin
 * counter reader node as a child class and never lets a child be created here.
 */
#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationRootCounterReaderLokraAdmin.h"

#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationCounterReaderLokraAdmin.h"

void TZelTreeRecordOrganizationRootCounterReaderLokraAdmin::Configure() {
    TZelTreeRecordOrganizationRootCounterReader::Configure();
    mUsesAlternateDatabaseConnection = true;
    mNoSecurity = true;
    AddChildClass(TZelTreeRecordOrganizationCounterReaderLokraAdmin::Class());
    mForceVisibleIfNotEmpty = true;
}

TZelCommandState TZelTreeRecordOrganizationRootCounterReaderLokraAdmin::NewChildEnable(int index) {
    (void)index;
    return {};
}
