#pragma once
// The product database's people and devices: administrators (the invoking
// account first, without password), handheld computers and digital pens of
// each counter reader, groups, the readers' routes, and the synchronisation
// log: the syncs that delivered the readings (linked to them, each reading
// getting its arrival time and its code in arrival order) and two years of
// other syncs around them.
#include "LokraAdmin/Tools/lokra-db/DemoModel.h"
#include "LokraAdmin/Tools/lokra-db/DemoRandom.h"
#include "LokraAdmin/Tools/lokra-db/DemoTableSet.h"

struct TLokraDemoAccount {
    QString LoginName;
    QString FirstName;
    QString LastName;
};

class TLokraDemoDevices {
public:
    TLokraDemoDevices(TLokraDemoModel& model, TLokraDemoRandom& random, TLokraDemoTableSet& product);
    void Build(const TLokraDemoAccount& account);

    static constexpr int kSyncLogPerUnit = 400;

private:
    struct TSyncEntry {
        int Type = 0;
        QDateTime Start;
        int Seconds = 0;  // -1: never stopped
        int Device = 0;
        int Organization = 0;
        QString Comment;
        std::vector<int> Readings;  // indexes
    };

    void buildUsers(const TLokraDemoAccount& account);
    void buildUnitDevices(int unit);
    void buildRoutes(int unit);
    void buildDeliveries(int unit, std::vector<TSyncEntry>& entries);
    void buildOtherSyncs(int unit, std::vector<TSyncEntry>& entries);
    void writeSyncLog(std::vector<TSyncEntry>& entries);
    void addUser(int id, const QString& login, const QString& first, const QString& last, const QString& position,
                 const QString& department, std::optional<int> homeNode, bool disabled,
                 std::optional<int> organization, bool administrator);
    QString comment(int type, int count, const TLokraDemoDevice& device, const QDateTime& start);

    TLokraDemoModel& mModel;
    TLokraDemoRandom& mRandom;
    TLokraDemoTable& mUsers;
    TLokraDemoTable& mGroups;
    TLokraDemoTable& mGroupUsers;
    TLokraDemoTable& mRoutes;
    TLokraDemoTable& mRouteItems;
    TLokraDemoTable& mSyncLog;
    TLokraDemoTable& mSyncLogReadings;
    int mNextUser = 1, mNextRoute = 1;
    int mManager = 0, mDeputy = 0;  // the administrators devices are placed under
};
