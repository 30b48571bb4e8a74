#pragma once
// The demo data set (lokra-db demo) written into the review databases: per
// step of the scale about 220 readings in every status, among them every case
// reading review must get right, on some 330 counters with their history.
// In a library of its own, as it needs the lokra_demo library.
#include "tests/support/ReviewTestDatabases.h"

// The same seed and day every time. False when the demo refused or failed
// (it says why on the standard error).
bool FillReviewDemoData(const TReviewTestDatabases& databases, int scale);

// The same data with the statistics a database in use has (analyze), as the
// benchmarks measure on. Raises std::runtime_error when the demo fails.
void FillAnalysedReviewDemoData(const TReviewTestDatabases& databases, int scale);
