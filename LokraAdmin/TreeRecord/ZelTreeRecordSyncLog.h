#pragma once
// One entry of the synchronisation log (item TSyncLog), named by its start
// time and its user; its view is "TFrameZelEditSyncLog". An entry that
// synchronised readings (type 1) has those readings as its children.
#include "Zel/TreeRecord/ZelTreeRecord.h"

class TZelTreeRecordSyncLog : public TZelTreeRecord {
    ZEL_TREE_RECORD_CLASS(TZelTreeRecordSyncLog)
public:
    QString GetDisplayName() const override;

protected:
    void Configure() override;
    // Not the inherited step: an entry inherits no period condition.
    void ConfigureLoaded() override;
    // The readings' texts come from one batch load, not a load per reading.
    void AddChildren() override;
};

// "yyyy-MM-dd HH:mm:ss"; empty for the null date.
QString SyncLogTimeText(const QDateTime& time);
