#pragma once
// A review data set of a given scale for tests and benchmarks, written
// straight into the two (empty) databases: at scale 50 about 11,000 readings
// in every status on 3,000 counters with three years of stored readings and
// month values, covering every case of the figures (constants, consumption-reading and backwards
// counters, wrap-arounds, counter changes, stopped counters, points with two
// counters, missing history and month values, unknown counters).
#include "tests/support/ReviewTestDatabases.h"

struct TReviewDemoScale {
    int Estates;
    int Addresses;
    int Points;
    int Counters;
    int Readings;
    static TReviewDemoScale Of(int scale);
};

void WriteReviewDemoData(const TReviewTestDatabases& databases, const TReviewDemoScale& scale);
