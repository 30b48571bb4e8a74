#pragma once
// The program's "Avläsare" branch: the counter readers of the back office
// (alternate connection), shown read-only; nothing is created, printed or
// previewed here.
#include "Zel/TreeRecord/ZelTreeRecordOrganizationRoot.h"

class TZelTreeRecordOrganizationRootCounterReaderLokraAdmin : public TZelTreeRecordOrganizationRootCounterReader {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordOrganizationRootCounterReaderLokraAdmin)
public:
    TZelCommandState NewChildEnable(int index) override;
    TZelCommandState PrintEnable() override { return {}; }
    TZelCommandState PreviewEnable() override { return {}; }

protected:
    void Configure() override;
};
