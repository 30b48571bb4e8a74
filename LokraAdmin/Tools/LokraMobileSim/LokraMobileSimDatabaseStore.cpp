/*
 * Stores the mobile simulator's deliveries in two databases: the product database, and the
 * back-office one reached through an alternate connection. Open must succeed before the other
 * methods are used; it installs a standard-error log and makes both connections. BeginSyncLog
 * opens a SyncLog row. SaveCounterReading writes each reading to the back office, links the
 * matching product readings to the entry and counts them. EndSyncLog closes the row with that
 * count, and State reports the entries and readings kept in memory as JSON.
 */
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimDatabaseStore.h"

#include "Zel/Database/DatabaseFormatSettings.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Core/InstallationParameters.h"

#include <QJsonArray>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {
constexpr int kSyncReadings = 1;  // "Synka avläsningar"

class TStandardErrorLog : public TZelLogBase {
public:
    using TZelLogBase::LogText;
    // Every log line goes to standard error with the program name in front, whatever its colour or
    // flag.
    void LogText(const QString& infoText, TZelColor, bool) override {
        std::fprintf(stderr, "lokra-mobile-sim: %s\n", qPrintable(infoText));
    }
};

// Formats a time in the database's date format and quotes it for use inside SQL text.
QString sqlDate(const QDateTime& value) { return QuotedSQLText(DatabaseDateTimeToStr(value)); }

// Cuts a time down to midnight UTC of its date, with the date read in the value's own time spec.
QDateTime dayOf(const QDateTime& value) { return QDateTime(value.date(), QTime(0, 0), Qt::UTC); }
}  // namespace

TLokraMobileSimDatabaseStore::TLokraMobileSimDatabaseStore() : mErrors(std::make_unique<TStandardErrorLog>()) {}

TLokraMobileSimDatabaseStore::~TLokraMobileSimDatabaseStore() {
    // Nothing was set up unless Open got as far as creating the back end, so teardown is skipped.
    if (!mOpen) return;
    CloseAlternateDatabaseConnection();
    CloseDatabaseConnection();
    FreeZelDatabase();
    SetZelLogErrors(nullptr);
}

bool TLokraMobileSimDatabaseStore::Open(const QString& productDsn, const QString& kvarnDsn, QString& error) {
    SetZelLogErrors(mErrors.get());
    const TInstallationParameters& logins = InstallationParameters();
    if (!CreateZelDatabase(ctODBC)) {
        error = QStringLiteral("cannot create the database back end");
        return false;
    }
    // Set before connecting, so a failed connection is still torn down by the destructor.
    mOpen = true;
    if (!MakeDatabaseConnection(productDsn, logins.DatabaseLogin, logins.DatabasePassword)) {
        error = QStringLiteral("cannot connect to the product database %1").arg(productDsn);
        return false;
    }
    if (!MakeAlternateDatabaseConnection(kvarnDsn, logins.KvarnLogin, logins.KvarnPassword)) {
        error = QStringLiteral("cannot connect to the back-office database %1").arg(kvarnDsn);
        return false;
    }
    return true;
}

int TLokraMobileSimDatabaseStore::BeginSyncLog(int userID, int organizationCode) {
    int code = -1;
    TZelDatabaseParamArray next;
    next.Out(code);
    // The next code comes from the stored procedure's output parameter. A failed call or a
    // negative code returns 0, meaning no entry was opened.
    if (!CallStoredProcedure(false, QStringLiteral("GetNextSyncLogCode"), next) || code < 0) return 0;
    // The row starts without a StopTime, which is what marks it open. Its start time is the
    // database's local time.
    if (!ExecuteSQLFormat(QStringLiteral("insert into SyncLog (SyncLogCode,SyncTypeCode,StartTime,UserID,"
                                         "CounterReaderOrganizationCode,Comment) values (%d,%d,localtimestamp,%d,%d,%s)"),
                          code, kSyncReadings, userID, organizationCode,
                          QuotedSQLText(QStringLiteral("Leverans till Kvarn"))))
        return 0;
    // The code is remembered for State, and its count starts at zero for EndSyncLog's comment.
    mSyncLogs.append(code);
    mReadingCounts.insert(code, 0);
    return code;
}

bool TLokraMobileSimDatabaseStore::IsSyncLogOpen(int syncLogCode) const {
    // Open means the row exists and has no StopTime yet. An unknown code reads as closed.
    return GetSQLIntegerFormat(QStringLiteral("select count(*) from SyncLog where SyncLogCode=%d and StopTime is null"),
                               syncLogCode) > 0;
}

void TLokraMobileSimDatabaseStore::EndSyncLog(int syncLogCode) {
    // The StopTime condition leaves an already closed row untouched, though the count is still
    // dropped. The comment records the count, e.g. "Mottagna avläsningar: 3".
    ExecuteSQLFormat(QStringLiteral("update SyncLog set StopTime=localtimestamp,Comment=%s "
                                    "where SyncLogCode=%d and StopTime is null"),
                     QuotedSQLText(QStringLiteral("Mottagna avläsningar: %1").arg(mReadingCounts.value(syncLogCode))),
                     syncLogCode);
    mReadingCounts.remove(syncLogCode);
}

bool TLokraMobileSimDatabaseStore::CounterExists(int counterCode) const {
    // While this guard lives, the query goes to the back-office database, where the counters are.
    const TZelAlternateConnection kvarn;
    return GetSQLIntegerFormat(QStringLiteral("select count(*) from Counter where CounterCode=%d"), counterCode) > 0;
}

void TLokraMobileSimDatabaseStore::SaveCounterReading(const TLokraSimCounterReading& reading) {
    // Kvarn keeps one reading a counter and day; a later delivery of the same day replaces it.
    const QDateTime day = dayOf(reading.ReadingDate);
    {
        // The guard's scope ends before the link below, so that insert goes to the product
        // database.
        const TZelAlternateConnection kvarn;
        // A failed upsert returns before anything is linked or counted, so the count covers only
        // stored readings.
        if (!ExecuteSQLFormat(QStringLiteral("insert into CounterReading (CounterCode,ReadingDate,Reading,WrapAround,"
                                             "VirtualConsumption) values (%d,%s,%s,%d,0) "
                                             "on conflict (CounterCode,ReadingDate) do update "
                                             "set Reading=excluded.Reading,WrapAround=excluded.WrapAround"),
                              reading.CounterCode, sqlDate(day), DatabaseFloatToStr(reading.Reading),
                              reading.WrapAround ? 1 : 0))
            return;
    }
    // The product's readings of that counter and day came in with this entry.
    ExecuteSQLFormat(QStringLiteral("insert into SyncLogReading (SyncLogCode,ReadingCode) "
                                    "select %d,ReadingCode from Reading where CounterCode=%d and ReadingDate>=%s "
                                    "and ReadingDate<%s on conflict do nothing"),
                     reading.SyncLogCode, reading.CounterCode, sqlDate(day), sqlDate(day.addDays(1)));
    // operator[] creates a zero count for a code that has none. The count rises once per delivered
    // reading, however many product rows were linked.
    ++mReadingCounts[reading.SyncLogCode];
    // Every stored reading is kept for State, whether or not its entry has been ended.
    mReadings.append(reading);
}

// The user argument is not used; routes are chosen by organisation alone.
QString TLokraMobileSimDatabaseStore::RefreshRoutes(int, int organizationCode) {
    QString schema;
    // The result is an XML NewDataSet element with one ZelRoute child per route, in route-code
    // order. With no routes, or a failed query, the element is empty.
    QXmlStreamWriter writer(&schema);
    writer.writeStartElement(QStringLiteral("NewDataSet"));
    for (auto query = OpenQueryFormat(QStringLiteral("select Name from ZelRoute where OrganizationCode=%d "
                                                     "order by ZelRouteCode"),
                                      organizationCode);
         query && !query->EoF(); query->Next()) {
        writer.writeStartElement(QStringLiteral("ZelRoute"));
        writer.writeTextElement(QStringLiteral("OrganizationCode"), QString::number(organizationCode));
        writer.writeTextElement(QStringLiteral("Name"), query->DatabaseField(1)->AsString());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return schema;
}

QJsonObject TLokraMobileSimDatabaseStore::State() const {
    QJsonArray syncLogs;
    // Each entry's open state is read from the database on every call, one query per entry.
    for (int code : mSyncLogs) syncLogs.append(QJsonObject{{"syncLogCode", code}, {"open", IsSyncLogOpen(code)}});
    QJsonArray readings;
    for (const TLokraSimCounterReading& r : mReadings)
        readings.append(QJsonObject{{"syncLogCode", r.SyncLogCode},
                                    {"counterCode", r.CounterCode},
                                    {"reading", r.Reading},
                                    {"newCounter", r.NewCounter}});
    return QJsonObject{{"store", "database"}, {"syncLogs", syncLogs}, {"readings", readings}};
}
