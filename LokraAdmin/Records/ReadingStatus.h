#pragma once
// Reading status codes, their names and images, and which review operations
// a selection of readings allows.
#include <QList>
#include <QString>

enum TReadingStatus {
    rsSaved = 1,
    rsNeedsInformation = 2,
    rsChangedAndSaved = 3,
    rsNeedsGeneralInformation = 4,
    rsRemoved = 5,
    rsNeedsApproval = 6,
    rsApproved = 7,
    rsApprovedAndSaved = 8,
    rsPenFormWaiting = 9,
    rsPenFormDone = 10,
    rsPenFormNormal = 11,
    rsPenFormCounterChange = 12,
    // Set while a reading is being delivered to Kvarn, and kept when the
    // service took the reading but its new status could not be written: the
    // outcome is then for an administrator to settle, never for another send.
    // Above 15, so no review operation accepts it.
    rsDeliveryUnconfirmed = 99,
};

// "Sparad" … "Mätarbytesblankett" for 1..12, "Leverans till Kvarn obekräftad"
// for rsDeliveryUnconfirmed; any other code reads "Okänd status (<code>)".
QString ReadingStatusName(int statusCode);
// Image index of the status, -1 for codes without one.
int ReadingStatusImageIndex(int statusCode);
// The statuses the dashboard lists by default: 2, 4, 6, 7.
QList<int> DefaultDashboardStatuses();

enum class TReadingOperation { Approve, SendToKvarn, Remove, SaveToKvarn };
// The status an operation gives.
int ReadingOperationTarget(TReadingOperation operation);
// Whether one reading's status allows the operation.
bool ReadingOperationAllowedFrom(TReadingOperation operation, int statusCode);
// An operation is offered only when every selected reading allows it (and the selection is not empty).
bool ReadingOperationAllowed(TReadingOperation operation, const QList<int>& selectedStatusCodes);
