#pragma once
// The simulator's store in the demo databases: deliveries open and close
// entries of the product database's synchronisation log (SyncLog, linked to
// the delivered readings' Reading rows through SyncLogReading), and the
// readings become CounterReading rows of the back-office database, one per
// counter and day as Kvarn keeps them. Routes are the product database's.
// Both connections are the program's own (ODBC), with the installation's
// logins: the product login on the product data source as the standard
// connection and the back-office login on the alternate connection.
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimStore.h"

#include "Zel/Core/ZelLog.h"

#include <QList>
#include <QMap>

#include <memory>

class TLokraMobileSimDatabaseStore : public ILokraMobileSimStore {
public:
    TLokraMobileSimDatabaseStore();
    ~TLokraMobileSimDatabaseStore() override;
    TLokraMobileSimDatabaseStore(const TLokraMobileSimDatabaseStore&) = delete;
    TLokraMobileSimDatabaseStore& operator=(const TLokraMobileSimDatabaseStore&) = delete;

    // Connects both; false with error set when either fails.
    bool Open(const QString& productDsn, const QString& kvarnDsn, QString& error);

    int BeginSyncLog(int userID, int organizationCode) override;
    bool IsSyncLogOpen(int syncLogCode) const override;
    void EndSyncLog(int syncLogCode) override;
    bool CounterExists(int counterCode) const override;
    void SaveCounterReading(const TLokraSimCounterReading& reading) override;
    QString RefreshRoutes(int userID, int organizationCode) override;
    // Routes come from the product database; configured names are not used.
    void SetRoutes(int, const QStringList&) override {}
    QJsonObject State() const override;

private:
    std::unique_ptr<IZelLog> mErrors;  // database errors, to standard error
    bool mOpen = false;
    QList<int> mSyncLogs;             // opened by this run, in order
    QMap<int, int> mReadingCounts;    // per open entry
    QList<TLokraSimCounterReading> mReadings;
};
