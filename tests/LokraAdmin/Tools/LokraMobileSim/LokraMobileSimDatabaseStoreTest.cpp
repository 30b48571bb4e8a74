// The simulator on the demo databases: a delivery through the client becomes
// a CounterReading row in the back office and a closed synchronisation entry,
// linked to the delivered reading, in the product database.
#include "tests/LokraAdmin/Tools/lokra-db/DemoDatabases.h"

#include "LokraAdmin/Services/WebServiceLokra.h"

#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// This path is appended to the simulator's host name to give the SOAP endpoint.
const QString kPath = QStringLiteral("/LokraWebService/WebServiceLokra.asmx");

// The result is midnight UTC of a YYYY-MM-DD date, the format approvedReading returns.
QDateTime day(const QString& text) { return QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0), Qt::UTC); }

class LokraMobileSimDatabaseStore : public ::testing::Test {
protected:
    // The demo databases are filled once per program, but each test starts its own simulator
    // process on both DSNs and its own client at that process's address.
    void SetUp() override {
        const TDemoDatabases& d = FilledDemoDatabases();
        // A failed fill yields an empty TDemoDatabases, so a null product name stops the test
        // here.
        ASSERT_FALSE(d.Product.isNull());
        mSim = std::make_unique<TLokraMobileSimProcess>(
            QStringList{"--dsn", d.KvarnDsn(), "--product-dsn", d.ProductDsn()});
        mClient = std::make_unique<TWebServiceLokraSoap>(mSim->HostName() + kPath);
    }

    // An approved reading of a known counter, without counter change: code, counter, day.
    static QStringList approvedReading(const QString& extra) {
        // The query takes the lowest-coded reading with StatusCode 7 and a counter below 9000000,
        // after applying the extra condition. It returns the reading code, the counter code and
        // the reading date as YYYY-MM-DD.
        return *TPgSuperuser(FilledDemoDatabases().Product)
                    .Row("select ReadingCode,CounterCode,to_char(ReadingDate,'YYYY-MM-DD') from Reading "
                         "where StatusCode=7 and CounterCode<9000000 " + extra + " order by ReadingCode limit 1");
    }
    static QString kvarn(const QString& sql) { return DemoValue(FilledDemoDatabases().Kvarn, sql); }
    static QString product(const QString& sql) { return DemoValue(FilledDemoDatabases().Product, sql); }

    std::unique_ptr<TLokraMobileSimProcess> mSim;
    std::unique_ptr<TWebServiceLokraSoap> mClient;
};

TEST_F(LokraMobileSimDatabaseStore, DeliveryWritesTheCounterReadingAndTheSyncEntry) {
    const QStringList reading = approvedReading("and coalesce(NewCounter,0)=0");
    ASSERT_EQ(reading.size(), 3);
    const int counter = reading[1].toInt();
    // Beginning a delivery must open a type-1 SyncLog entry whose StopTime is still null.
    const int logCode = mClient->LokraBeginSaveCounterReadings(0, 0);
    ASSERT_GT(logCode, 0);
    EXPECT_EQ(product(QStringLiteral("select SyncTypeCode from SyncLog where SyncLogCode=%1 and StopTime is null")
                          .arg(logCode)),
              "1");
    EXPECT_TRUE(mClient->LokraSaveCounterReadingNormal(0, logCode, counter, 4711.5, day(reading[2]), false));
    mClient->LokraEndSaveCounterReadings(logCode);

    // The value sent through the simulator must land in the Kvarn CounterReading row for that
    // counter and day.
    EXPECT_EQ(kvarn(QStringLiteral("select Reading from CounterReading where CounterCode=%1 and ReadingDate='%2'")
                        .arg(counter)
                        .arg(reading[2])),
              "4711.5");
    // Ending the delivery sets StopTime, and the entry must be linked to the delivered reading's
    // code.
    EXPECT_EQ(product(QStringLiteral("select (StopTime is not null)::int from SyncLog where SyncLogCode=%1").arg(logCode)),
              "1");
    EXPECT_EQ(product(QStringLiteral("select count(*) from SyncLogReading where SyncLogCode=%1 and ReadingCode=%2")
                          .arg(logCode)
                          .arg(reading[0])),
              "1");
}

TEST_F(LokraMobileSimDatabaseStore, CounterChangeIsStoredAndUnknownCounterRefused) {
    const QStringList reading = approvedReading("and NewCounter=1");
    ASSERT_EQ(reading.size(), 3);
    const int logCode = mClient->LokraBeginSaveCounterReadings(0, 0);
    const QDateTime date = day(reading[2]);
    EXPECT_TRUE(mClient->LokraSaveCounterReadingNewCounter(0, logCode, reading[1].toInt(), 12.0, date, false, 1.0,
                                                           date, "E99999999", "", "", 0.0, 1234.0, false, false));
    // Counter 9000000 lies outside the range approvedReading selects from and is expected to be
    // refused, leaving no CounterReading row.
    EXPECT_FALSE(mClient->LokraSaveCounterReadingNormal(0, logCode, 9000000, 1.0, date, false));
    mClient->LokraEndSaveCounterReadings(logCode);

    EXPECT_EQ(kvarn(QStringLiteral("select Reading from CounterReading where CounterCode=%1 and ReadingDate='%2'")
                        .arg(reading[1], reading[2])),
              "12");
    EXPECT_EQ(kvarn("select count(*) from CounterReading where CounterCode=9000000"), "0");
    // Only the accepted reading counts: one of the two attempts.
    EXPECT_EQ(product(QStringLiteral("select Comment from SyncLog where SyncLogCode=%1").arg(logCode)),
              "Mottagna avläsningar: 1");
}
}  // namespace
