#pragma once
// One counter reader with its routes (product database) as children. The
// reader itself is not edited, deleted or printed here; routes may be
// created under it. Before its routes are fetched the mobile web service is
// asked for them (LokraGetRoutes), so that it can bring the product
// database's routes up to date; when the service cannot be reached the user
// is told once and the node shows no routes until it is refreshed.
#include "Zel/TreeRecord/ZelTreeRecordOrganization.h"

class TZelTreeRecordOrganizationCounterReaderLokraAdmin : public TZelTreeRecordOrganizationCounterReader {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordOrganizationCounterReaderLokraAdmin)
public:
    TZelCommandState EditEnable() override { return {}; }
    TZelCommandState DeleteEnable() override { return {}; }
    TZelCommandState PrintEnable() override { return {}; }
    TZelCommandState PreviewEnable() override { return {}; }
    bool HasWriteRights() override { return true; }

protected:
    void Configure() override;
    void ConfigureLoaded() override;
    void AddChildren() override;
};
