#pragma once
// The readings the devices delivered: about 220 a unit in every status, among
// them the cases reading review must get right (wrap-around, counter change,
// backwards and consumption-reading counters, a reading on the day of the last
// stored one, readings on the 14th and 15th, a missing comparable month, a
// point with two active counters, deviations of exactly 20 % and 21 %, an
// unknown counter). Plan picks counters and dates before the history is
// made (the history ends where a reading takes over); ComputeValues reads the
// history's last values; Write emits the rows once the devices have given
// every reading its arrival time and code.
#include "LokraAdmin/Tools/lokra-db/DemoModel.h"
#include "LokraAdmin/Tools/lokra-db/DemoRandom.h"
#include "LokraAdmin/Tools/lokra-db/DemoTableSet.h"

class TLokraDemoReadings {
public:
    TLokraDemoReadings(TLokraDemoModel& model, TLokraDemoRandom& random);
    void Plan();
    void ComputeValues();
    void Write(TLokraDemoTableSet& product, TLokraDemoTableSet& kvarn);

    // Statuses whose readings Kvarn already has (saved by the service or by this program).
    static bool InKvarn(int status) { return status == 1 || status == 3 || status == 8; }

private:
    void planUnit(int unit);
    void planDates(TLokraDemoReading& reading);
    double factor(const TLokraDemoReading& reading);

    TLokraDemoModel& mModel;
    TLokraDemoRandom& mRandom;
};
