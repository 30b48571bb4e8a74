/*
 * Keeps one table of status names and images, indexed by code minus one. The delivery-unconfirmed
 * status is checked before the table in both the name and the image lookup. Operation checks
 * accept a selection only when each reading's status passes, and the status limit keeps code 99
 * out of every operation.
 */
#include "LokraAdmin/Records/ReadingStatus.h"

#include <array>

namespace {
struct StatusEntry {
    const char* name;
    int image;
};
// Entry n-1 belongs to status n; for example, status 7 reads "Godkänd" with image 89.
constexpr std::array<StatusEntry, 12> kStatuses{{
    {"Sparad", 64},
    {"Behöver information", 87},
    {"Ändrad och sparad", 64},
    {"Behöver allmän information", 87},
    {"Borttagen", 67},
    {"Behöver godkännande", 91},
    {"Godkänd", 89},
    {"Godkänd och sparad", 64},
    // The pen forms' statuses have pictures of their own, so that every
    // status in a list shows one.
    {"Väntande pennblankett", 140},
    {"Klar pennblankett", 141},
    {"Normal pennblankett", 142},
    {"Mätarbytesblankett", 143},
}};
constexpr int kImageDeliveryUnconfirmed = 144;

bool known(int statusCode) { return statusCode >= 1 && statusCode <= static_cast<int>(kStatuses.size()); }
}  // namespace

QString ReadingStatusName(int statusCode) {
    // Checked first because known() accepts only 1..12.
    if (statusCode == rsDeliveryUnconfirmed) return QStringLiteral("Leverans till Kvarn obekräftad");
    if (!known(statusCode)) return QStringLiteral("Okänd status (%1)").arg(statusCode);
    return QString::fromUtf8(kStatuses[statusCode - 1].name);
}

int ReadingStatusImageIndex(int statusCode) {
    if (statusCode == rsDeliveryUnconfirmed) return kImageDeliveryUnconfirmed;
    return known(statusCode) ? kStatuses[statusCode - 1].image : -1;
}

QList<int> DefaultDashboardStatuses() {
    return {rsNeedsInformation, rsNeedsGeneralInformation, rsNeedsApproval, rsApproved};
}

int ReadingOperationTarget(TReadingOperation operation) {
    switch (operation) {
    case TReadingOperation::Approve: return rsApproved;
    case TReadingOperation::SendToKvarn: return rsApprovedAndSaved;
    case TReadingOperation::Remove: return rsRemoved;
    case TReadingOperation::SaveToKvarn: return rsChangedAndSaved;
    }
    // Reached only for a value outside the enum's four members.
    return -1;
}

bool ReadingOperationAllowedFrom(TReadingOperation operation, int statusCode) {
    // This cut also rejects 99 for Remove and SaveToKvarn, which otherwise accept any code.
    if (statusCode > 15) return false;  // codes above 15 are never in a set
    switch (operation) {
    case TReadingOperation::Approve:
        return statusCode == rsNeedsInformation || statusCode == rsNeedsGeneralInformation ||
               statusCode == rsNeedsApproval;
    case TReadingOperation::SendToKvarn: return statusCode == rsApproved;
    case TReadingOperation::Remove:
    case TReadingOperation::SaveToKvarn: return true;
    }
    return false;
}

bool ReadingOperationAllowed(TReadingOperation operation, const QList<int>& selectedStatusCodes) {
    // An empty selection offers nothing. Otherwise one failing code rejects the whole selection:
    // Approve on statuses {6, 7} fails at 7.
    if (selectedStatusCodes.isEmpty()) return false;
    for (int code : selectedStatusCodes)
        if (!ReadingOperationAllowedFrom(operation, code)) return false;
    return true;
}
