#pragma once
// Readings delivered by the handhelds and pens, and the synchronisation log
// of the devices, in the product database (standard connection).
#include "Zel/Records/ZelItem.h"

class TReading : public TZelItem {
    ZEL_ITEM_CLASS(TReading, KeyCounter)
public:
    std::int32_t ReadingCode = noValue;
    QDateTime SyncDate;
    std::int32_t StatusCode = noValue;  // review status 1..12 (ReadingStatus.h)
    std::int32_t CounterCode = noValue;
    QDateTime ReadingDate;
    double Reading = noValueDouble;
    bool WrapAround = false;
    bool NewCounter = false;
    QString NewCounterNumber;
    QString NewCounterNumber2;
    QString NewCounterNumber3;
    double NewConstant = noValueDouble;
    bool WrapAroundBeforeChange = false;
    double StopReading = noValueDouble;
    double StartReading = noValueDouble;
    QDateTime NewCounterDate;
    QString CounterNumber;
    QString InputDeviceKey;
    QString ExternalFileName;
    std::int32_t OldReadingCode = noValue;

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;
    // The name of StatusCode; "Okänd status (<code>)" for a code without one.
    QString StatusName() const;

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};

// "Synka räkneverk" (0) … "Används ej" (13); "Okänd synktyp (<code>)" for
// any other code, so an entry written by a newer service still shows.
QString SyncTypeName(int syncTypeCode);

class TSyncLog : public TZelItem {
    ZEL_ITEM_CLASS(TSyncLog, KeyCounter)
public:
    std::int32_t SyncLogCode = noValue;
    std::int32_t SyncTypeCode = noValue;
    QDateTime StartTime;
    std::int32_t UserID = noValue;
    QDateTime StopTime;
    std::int32_t CounterReaderOrganizationCode = noValue;
    QString Comment;
    std::int32_t OldSyncLogCode = noValue;

    QString GetDisplayName() const override { return QString(); }
    TZelItemCaptions Captions() const override;
    QString SyncTypeName() const { return ::SyncTypeName(SyncTypeCode); }

protected:
    void DescribeColumns(TZelColumns& c) override;
    void ConfigureItem() override;
};
