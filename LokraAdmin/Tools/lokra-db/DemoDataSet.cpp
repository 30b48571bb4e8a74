/*
 * Builds both databases' tables over one shared model and one random source seeded from the
 * options. The order is fixed: the reading plan comes before the back office writes its counters,
 * history and reading values come next, and devices come before readings are written. Every step
 * draws from the same random sequence in turn, so any change of order changes the data a given
 * seed makes.
 */
#include "LokraAdmin/Tools/lokra-db/DemoDataSet.h"

#include "LokraAdmin/Tools/lokra-db/DemoBackOffice.h"
#include "LokraAdmin/Tools/lokra-db/DemoHistory.h"
#include "LokraAdmin/Tools/lokra-db/DemoReadings.h"

TLokraDemoDataSet BuildLokraDemoDataSet(const TLokraDemoOptions& options) {
    TLokraDemoDataSet data;
    TLokraDemoModel model;
    model.Scale = options.Scale;
    model.Today = options.Today;
    TLokraDemoRandom random(options.Seed);

    TLokraDemoBackOffice backOffice(model, random, data.Kvarn);
    backOffice.Build();
    TLokraDemoReadings readings(model, random);
    readings.Plan();
    backOffice.WriteCounters();
    TLokraDemoHistory(model, random, data.Kvarn).Build();
    readings.ComputeValues();
    TLokraDemoDevices(model, random, data.Product).Build(options.Account);
    readings.Write(data.Product, data.Kvarn);

    // Approval rules: readings deviating more than 20 % wait for approval, others go on to Kvarn.
    TLokraDemoTable& approval = data.Product.Add("ReCalculateLater", {"ReCalculationTypeCode", "Later"});
    approval.Add(5, 0);
    approval.Add(11, 1);
    approval.Add(12, 20);
    return data;
}
