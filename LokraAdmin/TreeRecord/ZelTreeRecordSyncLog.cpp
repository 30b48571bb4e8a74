/*
 * Shows sync log entries and, for entries that synchronised readings, those readings as child
 * nodes. ConfigureLoaded adds the reading child class, with a SyncLogReading condition, once the
 * entry's item is known. AddChildren then loads the entry's reading codes and keeps a
 * TReadingNodeTextBatch alive while the inherited step places the reading nodes, so their names
 * come from a single load.
 */
#include "LokraAdmin/TreeRecord/ZelTreeRecordSyncLog.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"
#include "Zel/Core/ZelValues.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Login/ZelUserInfo.h"

namespace {
constexpr int kSyncTypeReadings = 1;  // "Synka avläsningar"
}

QString SyncLogTimeText(const QDateTime& time) {
    if (IsNullDate(time)) return QString();
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TZelTreeRecordSyncLog::Configure() {
    TZelTreeRecord::Configure();
    SetZelItemClass(&TSyncLog::Class());
    mDefaultImageIndex = 83;
    mNoSecurity = true;
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditSyncLog"));
}

void TZelTreeRecordSyncLog::ConfigureLoaded() {
    const auto* entry = static_cast<const TSyncLog*>(ZelItem());
    // The empty check keeps a repeated ConfigureLoaded from adding the reading class a second
    // time.
    if (entry && entry->SyncTypeCode == kSyncTypeReadings && mChildClasses.empty())
        AddChildClass(TZelTreeRecordReading::Class(),
                      QStringLiteral(" and k.ReadingCode in (select ReadingCode from SyncLogReading where SyncLogCode=%d)"));
}

void TZelTreeRecordSyncLog::AddChildren() {
    // An entry without the reading child class takes the inherited step and never runs the reading
    // query.
    if (mChildClasses.empty()) {
        TZelTreeRecord::AddChildren();
        return;
    }
    QList<int> readingCodes;
    // Selects the reading codes through the same SyncLogReading rows that the child condition
    // uses.
    for (auto query = OpenQueryFormat(QStringLiteral("select ReadingCode from SyncLogReading where SyncLogCode=%d"),
                                      PrimaryKey());
         !query->EoF(); query->Next())
        readingCodes << query->DatabaseField(1)->AsInteger();
    // The batch must outlive the inherited AddChildren below; that is when the reading nodes'
    // GetDisplayName looks up their texts. It is destroyed as this function returns.
    const TReadingNodeTextBatch texts(readingCodes);
    TZelTreeRecord::AddChildren();
}

QString TZelTreeRecordSyncLog::GetDisplayName() const {
    const auto* entry = static_cast<const TSyncLog*>(ZelItem());
    // With no item loaded, the node has an empty name.
    if (!entry) return QString();
    // A null start time gives an empty time text, leaving just the leading space and the user
    // name.
    return SyncLogTimeText(entry->StartTime) + u' ' + UserInfo().GetUserWithID(entry->UserID);
}
