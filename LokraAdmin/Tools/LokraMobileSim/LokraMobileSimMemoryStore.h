/*
 * Declares the in-memory store behind the simulator's ILokraMobileSimStore interface, with private
 * records for log entries and route requests alongside the saved readings.
 */
#pragma once
// The simulator's store in memory: every counter exists, codes count from 1.
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimStore.h"

#include <QList>
#include <QMap>

class TLokraMobileSimMemoryStore : public ILokraMobileSimStore {
public:
    int BeginSyncLog(int userID, int organizationCode) override;
    bool IsSyncLogOpen(int syncLogCode) const override;
    void EndSyncLog(int syncLogCode) override;
    bool CounterExists(int counterCode) const override;
    void SaveCounterReading(const TLokraSimCounterReading& reading) override;
    QString RefreshRoutes(int userID, int organizationCode) override;
    void SetRoutes(int organizationCode, const QStringList& routeNames) override;
    QJsonObject State() const override;

private:
    struct TSyncLog {
        int SyncLogCode = 0;
        int UserID = 0;
        int OrganizationCode = 0;
        QDateTime StartTime;
        QDateTime StopTime;  // invalid while open
    };
    // One RefreshRoutes call, kept so State can show which user asked for which organisation's
    // routes.
    struct TRouteRefresh {
        int UserID = 0;
        int OrganizationCode = 0;
    };

    QList<TSyncLog> mSyncLogs;
    QList<TLokraSimCounterReading> mReadings;
    QList<TRouteRefresh> mRouteRefreshes;
    // Route names by organisation code; each SetRoutes call replaces the whole list for its code.
    QMap<int, QStringList> mRoutes;
};
