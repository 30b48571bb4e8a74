#pragma once
// Where the simulated mobile web service keeps what deliveries bring: the
// synchronisation-log entries and the counter readings, and the routes it
// answers with: in memory (TLokraMobileSimMemoryStore, the default for
// tests) or in the demo databases (TLokraMobileSimDatabaseStore).
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct TLokraSimCounterReading {
    int SyncLogCode = 0;
    int UserID = 0;
    int CounterCode = 0;
    double Reading = 0;
    QDateTime ReadingDate;
    bool WrapAround = false;
    bool NewCounter = false;  // the fields below are set only for a counter change
    double NewConstant = 0;
    QDateTime NewCounterDate;
    QString NewCounterNumber;
    QString NewCounterNumber2;
    QString NewCounterNumber3;
    double StartReading = 0;
    double StopReading = 0;
    bool WrapAroundBeforeChange = false;
    bool NeedInfo = false;
};

class ILokraMobileSimStore {
public:
    virtual ~ILokraMobileSimStore() = default;
    // Opens a synchronisation-log entry and returns its code.
    virtual int BeginSyncLog(int userID, int organizationCode) = 0;
    virtual bool IsSyncLogOpen(int syncLogCode) const = 0;
    virtual void EndSyncLog(int syncLogCode) = 0;  // only for an open entry
    virtual bool CounterExists(int counterCode) const = 0;
    virtual void SaveCounterReading(const TLokraSimCounterReading& reading) = 0;
    // Brings the counter reader's routes up to date and returns them as the
    // service's serialised table.
    virtual QString RefreshRoutes(int userID, int organizationCode) = 0;
    virtual void SetRoutes(int organizationCode, const QStringList& routeNames) = 0;
    // Everything stored, for the admin endpoint.
    virtual QJsonObject State() const = 0;
};
