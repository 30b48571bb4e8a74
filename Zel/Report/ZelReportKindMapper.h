#pragma once
// The report kinds a node offers, in registration order. Each tree record
// owns one; node kinds register their report kinds when they are configured.
#include "Zel/Report/ZelReportKind.h"

#include <vector>

class TZelReportKindMapper {
public:
    // A class registered twice is listed twice.
    void RegisterClass(const TZelReportKindClass& kindClass) { mClasses.push_back(&kindClass); }
    bool Has(const TZelReportKindClass& kindClass) const;
    int Count() const { return static_cast<int>(mClasses.size()); }
    // Index 0 is the first class registered.
    const TZelReportKindClass& GetZelReportKindClass(int index) const { return *mClasses.at(std::size_t(index)); }

private:
    std::vector<const TZelReportKindClass*> mClasses;
};
