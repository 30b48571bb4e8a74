#pragma once
// The back office's history: 36 month values for every metered point and a
// reading a month for every counter (24 to 36 of them), ending where the
// reading plan wants the newest stored reading. Month values follow each
// point's normal consumption through the seasons; a counter's register
// adds its share of them. Wrap-around counters run on five digits and end
// close below 100000; backwards counters count down; consumption-reading
// counters report each interval's consumption.
#include "LokraAdmin/Tools/lokra-db/DemoModel.h"
#include "LokraAdmin/Tools/lokra-db/DemoRandom.h"
#include "LokraAdmin/Tools/lokra-db/DemoTableSet.h"

class TLokraDemoHistory {
public:
    TLokraDemoHistory(TLokraDemoModel& model, TLokraDemoRandom& random, TLokraDemoTableSet& kvarn);
    void Build();

private:
    void monthValues(const TLokraDemoPoint& point);
    void counterReadings(TLokraDemoCounter& counter);

    TLokraDemoModel& mModel;
    TLokraDemoRandom& mRandom;
    TLokraDemoTable& mMonthValues;
    TLokraDemoTable& mCounterReadings;
};
