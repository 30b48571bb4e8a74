/*
 * Maps a table name to its numeric table-type code. Codes run from 50 upward in array order, and
 * the non-empty names are kept in a name-sorted vector for binary search. The vector is a
 * function-local static built on first use, so InitDatabaseStructureType only marks start-up and
 * forces the build early, and lookups made before it still work. Sorting and searching both
 * compare case-insensitively, so they must keep using the same comparison.
 */
#include "Zel/Database/ZelTableTypes.h"

#include "Zel/Core/ZelErrors.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <vector>

namespace {
// Code of the first array entry; each later entry's code is this plus its index, so inserting a
// name anywhere shifts every code after it.
constexpr int firstTableTypeCode = 50;

// Numbered from 50 in this order; the empty name keeps 226, which is not used.
constexpr const char* tableTypeNames[] = {
    "ZelDatabaseInfo", "ZelDiffReport", "ZelDiffReportType", "ZelDiffReportKind", "ZelDiffReportBatch",
    "ZelDiffReportFileFormat", "Organization", "VAT", "EnergyTax", "ZelUser",  // 50-59
    "ZelGroup", "ZelDate", "ZelAccountTypeGroup", "ZelAccountType", "ZelAccount", "Estate", "EstateAddress",
    "DegreeDayArea", "Size", "ZelUnitType",  // 60-69
    "ZelUnit", "TariffType", "Tariff", "TariffInfo", "Counter", "ConsumptionPoint", "ConsumptionPointType",
    "ConsumptionPointTypeClass", "ConsumptionPointTypeGroup", "ZelACL",  // 70-79
    "Region", "ZelRegion", "ZelString", "ZelCategory", "Project", "TimeItem", "InvoicePeriod", "Document",
    "DocumentTemplate", "DocumentType",  // 80-89
    "CostItem", "DebitItem", "Rebate", "CostAccount", "CostTransaction", "InvoiceItem", "DebitCost", "Schedule",
    "Personnel", "DebitItemPart",  // 90-99
    "InventoryItem", "ZelBlob", "CostItemType", "DebitCostInfo", "InvoiceItemPart", "ZelAttribute", "Reading",
    "SyncLog", "AmountItem", "AmountType",  // 100-109
    "AmountItemSchedule", "Product", "InvoiceTemplateItem", "InvoiceTemplate", "Price", "PriceKind",
    "AmountInterval", "AmountCalculationType", "AmountCalculationObject", "PriceType",  // 110-119
    "ZelRoute", "Batch", "Invoice", "PaymentTerm", "RoundingMethod", "CurrencyType", "BankAccountType",
    "BankAccount", "BankAccountTransaction", "PaymentTransaction",  // 120-129
    "CostAccountBalance", "CostAccountDistribution", "CostAccountGroup", "CostAccountSet", "Priority",
    "ProductStock", "ProjectSchedule", "AmountItemDelivery", "AmountItemBackorder", "InvoiceType",  // 130-139
    "InvoiceDetail", "DeliveryMethod", "PaymentReminder", "InvoiceFee", "ManualCostTransaction", "DataSeries",
    "DataSeriesType", "Building", "BuildingStatementValue", "ZelJournal",  // 140-149
    "MessageLog", "LogType", "CallerIDAvailable", "CallStatus", "ZelAttributeType", "VersionInfo", "ZelLock",
    "ZelStringLock", "Statement", "Zip",  // 150-159
    "ZipCity", "NextKeyValue", "ZelLoggedInUser", "ReCalculateLater", "RegionMap", "EstateCoord", "EstateName",
    "ZelACLInherit", "ZelACLSingleton", "ConsumptionPointTypeBuildingStatement",  // 160-169
    "ConsumptionPointBuildingStatement", "EstateComment", "EstateCounterReader", "EstateDegreeDayArea", "Company",
    "CompanyAccountTypeGroup", "Supplier", "Customer", "StatementEstateOwner",
    "StatementCharacteristics",  // 170-179
    "StatementOtherAction", "StatementAuditing", "StatementPerformance", "CompanyEstateTransfer",
    "CompanyMessageLogTransfer", "PollutionType", "ZelDocumentType", "ZelDocumentSubType",
    "ZelDocumentContentType", "ZelDocumentContentSubType",  // 180-189
    "ZelDocumentFileType", "ZelDocument", "ZelObjectDocument", "ZelJournalExternal", "ProjectScheduleTemplate",
    "ZelSyncConnection", "BankTransferFile", "PaymentOrder", "PaymentOrderTransaction",
    "PaymentOrderResult",  // 190-199
    "PaymentOrderResultTransaction", "DegreeDayKind", "DegreeDayTemperature", "DegreeDayVariant",
    "DegreeDayHouseType", "PrognosisMethod", "Certification", "CertificationRequirementType", "Alarm",
    "AlarmMethod",  // 200-209
    "AlarmRecipient", "AlarmRequirementType", "AlarmHistory", "AlarmAction", "AlarmFrequency", "EstateTimeZone",
    "BuildingTimeZone", "ConsumptionPointPrognosisMethod", "SizePrognosisMethod", "EstateRegion",  // 210-219
    "CounterType", "ZelRegistryKey", "BuildingType", "ZelRole", "CertificationRequirement", "AlarmRequirement", "",
    "ZelProduct", "ZelProductVersion", "ZelProgram",  // 220-229
    "ZelPlatform", "ZelRDPServer",  // 230-231
};

// One lookup entry: a table name and the code taken from its array position.
struct TTableType {
    QString Name;
    int Code;
};

// Shared by the sort and the binary search; if the two orderings differed, lower_bound could miss
// entries.
bool nameLess(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

const std::vector<TTableType>& sortedTableTypes() {
    // The static is initialized once even if several threads make their first lookup at the same
    // time, which the language guarantees.
    static const std::vector<TTableType> table = [] {
        std::vector<TTableType> types;
        types.reserve(std::size(tableTypeNames));
        int code = firstTableTypeCode;
        for (const char* name : tableTypeNames) {
            // The empty placeholder gets no entry but still uses up its code, so the name after it
            // gets 227.
            if (*name) types.push_back({QString::fromLatin1(name), code});
            // Incremented for every array slot, skipped or not, so each code stays tied to its
            // position; e.g. Organization, the seventh name, gets 56.
            ++code;
        }
        std::sort(types.begin(), types.end(),
                  [](const TTableType& a, const TTableType& b) { return nameLess(a.Name, b.Name); });
        return types;
    }();
    return table;
}

// Set only by the first InitDatabaseStructureType; building the table does not depend on it.
std::atomic<bool> gInitialized{false};
}  // namespace

void InitDatabaseStructureType() {
    // exchange returns the previous value, so only the first call across all threads sees false
    // and goes on; every later call throws.
    if (gInitialized.exchange(true))
        throw EZelInternalError(QStringLiteral("Internt fel: InitDatabaseStructureType har redan körts"));
    // Forces the static table to be built now rather than on the first lookup.
    sortedTableTypes();
}

bool DatabaseStructureTypeInitialized() { return gInitialized.load(); }

// lower_bound finds the first entry not less than the name, and that entry counts only if it
// compares equal ignoring case; e.g. "organization" yields 56, an unknown name yields -1.
int GetTableTypeCode(QStringView tableName) {
    const std::vector<TTableType>& types = sortedTableTypes();
    const auto found = std::lower_bound(types.begin(), types.end(), tableName,
                                        [](const TTableType& type, QStringView name) { return nameLess(type.Name, name); });
    return found != types.end() && found->Name.compare(tableName, Qt::CaseInsensitive) == 0 ? found->Code : -1;
}
