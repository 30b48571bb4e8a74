#pragma once
// A record with a validity period: the StartDate and StopDate columns answer
// GetStartDate/GetStopDate and SetStartDate/SetStopDate.
#include "Zel/Records/ZelItem.h"

class TZelPeriodItem : public TZelItem {
public:
    QDateTime StartDate;
    QDateTime StopDate;

    QDateTime GetStartDate() const override { return StartDate; }
    QDateTime GetStopDate() const override { return StopDate; }
    void SetStartDate(const QDateTime& value) override { StartDate = value; }
    void SetStopDate(const QDateTime& value) override { StopDate = value; }

protected:
    TZelPeriodItem() = default;
};
