/*
 * Keeps the simulator's synchronisation log entries, saved readings and route requests in lists
 * for the life of the process, and reports them as one JSON object through State. A log entry's
 * code is its position plus one, so IsSyncLogOpen and EndSyncLog find it by index. A reading links
 * to its entry only through its SyncLogCode, and State counts those links per entry. RefreshRoutes
 * answers from the names SetRoutes was given and records every request.
 */
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimMemoryStore.h"

#include <QJsonArray>
#include <QXmlStreamWriter>

namespace {
// Invalid times, such as the stop time of an open entry, become JSON null rather than text.
QJsonValue dateText(const QDateTime& value) {
    return value.isValid() ? QJsonValue(value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))) : QJsonValue();
}

// Keeps the local clock's date and time but marks them as UTC, so the value shows the wall-clock
// reading with no zone shift.
QDateTime now() {
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QJsonObject readingJson(const TLokraSimCounterReading& r) {
    QJsonObject json{{"syncLogCode", r.SyncLogCode},   {"userID", r.UserID},
                     {"counterCode", r.CounterCode},   {"reading", r.Reading},
                     {"readingDate", dateText(r.ReadingDate)}, {"wrapAround", r.WrapAround},
                     {"newCounter", r.NewCounter}};
    // Change-of-counter fields appear only for readings saved as a new counter; normal readings
    // leave them out.
    if (r.NewCounter) {
        json.insert("newConstant", r.NewConstant);
        json.insert("newCounterDate", dateText(r.NewCounterDate));
        json.insert("newCounterNumber", r.NewCounterNumber);
        json.insert("newCounterNumber2", r.NewCounterNumber2);
        json.insert("newCounterNumber3", r.NewCounterNumber3);
        json.insert("startReading", r.StartReading);
        json.insert("stopReading", r.StopReading);
        json.insert("wrapAroundBeforeChange", r.WrapAroundBeforeChange);
        json.insert("needInfo", r.NeedInfo);
    }
    return json;
}
}  // namespace

int TLokraMobileSimMemoryStore::BeginSyncLog(int userID, int organizationCode) {
    TSyncLog log;
    // Codes run 1, 2, 3 in order of opening, and no entry is ever removed, so a code always equals
    // its index plus one.
    log.SyncLogCode = int(mSyncLogs.size()) + 1;
    log.UserID = userID;
    log.OrganizationCode = organizationCode;
    log.StartTime = now();
    mSyncLogs.append(log);
    return log.SyncLogCode;
}

bool TLokraMobileSimMemoryStore::IsSyncLogOpen(int syncLogCode) const {
    // Codes outside 1..size, including 0 and negatives, count as not open.
    return syncLogCode >= 1 && syncLogCode <= mSyncLogs.size() && !mSyncLogs[syncLogCode - 1].StopTime.isValid();
}

void TLokraMobileSimMemoryStore::EndSyncLog(int syncLogCode) {
    // Ending an unknown or already closed entry does nothing, so the first stop time is kept.
    if (IsSyncLogOpen(syncLogCode)) mSyncLogs[syncLogCode - 1].StopTime = now();
}

// Every counter exists here, so only the fault settings can make a save answer false.
bool TLokraMobileSimMemoryStore::CounterExists(int) const { return true; }

void TLokraMobileSimMemoryStore::SaveCounterReading(const TLokraSimCounterReading& reading) {
    mReadings.append(reading);
}

QString TLokraMobileSimMemoryStore::RefreshRoutes(int userID, int organizationCode) {
    mRouteRefreshes.append({userID, organizationCode});
    QString schema;
    QXmlStreamWriter writer(&schema);
    writer.writeStartElement(QStringLiteral("NewDataSet"));
    // An organisation with no configured routes gives an empty NewDataSet element.
    for (const QString& name : mRoutes.value(organizationCode)) {
        writer.writeStartElement(QStringLiteral("ZelRoute"));
        writer.writeTextElement(QStringLiteral("OrganizationCode"), QString::number(organizationCode));
        writer.writeTextElement(QStringLiteral("Name"), name);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return schema;
}

void TLokraMobileSimMemoryStore::SetRoutes(int organizationCode, const QStringList& routeNames) {
    mRoutes.insert(organizationCode, routeNames);
}

QJsonObject TLokraMobileSimMemoryStore::State() const {
    QJsonArray syncLogs;
    for (const TSyncLog& log : mSyncLogs) {
        int readings = 0;
        // Counts by scanning all readings for each entry. Readings whose code matches no entry are
        // still listed, but are counted under no entry.
        for (const TLokraSimCounterReading& r : mReadings) readings += r.SyncLogCode == log.SyncLogCode;
        syncLogs.append(QJsonObject{{"syncLogCode", log.SyncLogCode},
                                    {"userID", log.UserID},
                                    {"organizationCode", log.OrganizationCode},
                                    {"startTime", dateText(log.StartTime)},
                                    {"stopTime", dateText(log.StopTime)},
                                    {"open", !log.StopTime.isValid()},
                                    {"numberOfReadings", readings}});
    }
    QJsonArray readings;
    for (const TLokraSimCounterReading& r : mReadings) readings.append(readingJson(r));
    QJsonArray refreshes;
    for (const TRouteRefresh& r : mRouteRefreshes)
        refreshes.append(QJsonObject{{"userID", r.UserID}, {"organizationCode", r.OrganizationCode}});
    return QJsonObject{{"store", "memory"},
                       {"syncLogs", syncLogs},
                       {"readings", readings},
                       {"routeRefreshes", refreshes}};
}
