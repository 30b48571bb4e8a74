#pragma once
// The rows the report tests print, written with SQL into the review
// databases: one estate with two addresses (one with a 36-character name),
// 60 consumption points of the type "El (kWh)", the odd ones at the long
// address, with a counter each (point 3 belongs to no estate), a stored
// reading for most counters, month values for the even points, 60 readings in the statuses 2, 4, 6, 7 and 8 in turn, the
// route 1 "Centrum" (points 90 … 1 in walking order, 61 … 90 unknown to the
// back office) under the counter reader "Avläsarna AB" and the empty route 2;
// readings 1, 6 and 9 synchronised by a device whose home node is 77,
// reading 2 by one whose home node is 78; the pen 903 "penna1" of "Avläsarna
// AB", which reads every counter but those of the points 7, 14, … and a
// second counter (and a stopped one) on point 12.
#include "tests/support/ReviewTestDatabases.h"

void WriteReportsTestData(const TReviewTestDatabases& databases);

constexpr int kRouteCentrum = 1;
constexpr int kEmptyRoute = 2;
constexpr int kPen = 903;
