#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "LokraAdmin/Review/ReadingInfo.h"

void TZelTreeRecordReading::Configure() {
    TZelTreeRecord::Configure();
    SetZelItemClass(&TReading::Class());
    mDefaultImageIndex = 116;
    mNoSecurity = true;
    SetFrameZelEditClass(QStringLiteral("TFrameZelEditReading"));
}

QString TZelTreeRecordReading::GetDisplayName() const {
    TReadingInfo info;
    info.SetReadingCode(PrimaryKey());
    info.Load();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(info.EstateName(), info.EstateAddressName(), info.ConsumptionPointName(), info.CounterName(),
             info.Counter().CounterNumber);
}
