#include "Zel/Report/ZelReportKindMapper.h"

#include <algorithm>

// Compares addresses, so only the very same class object counts.
bool TZelReportKindMapper::Has(const TZelReportKindClass& kindClass) const {
    return std::find(mClasses.begin(), mClasses.end(), &kindClass) != mClasses.end();
}
