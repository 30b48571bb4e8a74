#pragma once
// The back office and routes the route tests work on: counter readers 5 and 6
// (and company 7), consumption points 1..1200 on one estate, each with a
// counter read by reader 5, except points 4 and 8 (read by 6) and point 3
// (on no estate); point 9999 does not exist. Routes are made per test.
#include "tests/support/ReviewTestDatabases.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

constexpr int kReader = 5, kOtherReader = 6, kCompany = 7;

void WriteRouteTestData(const TProductTestDatabases& databases);

// A new route of the organisation holding the points with the numbers
// given (1, 2, 3 … when none); its code.
int AddTestRoute(const TProductTestDatabases& databases, int organizationCode, const QList<int>& points,
                 const QList<int>& sequenceNumbers = {}, const QString& name = QString(), bool defaultRoute = false);

// (point, sequence number) of the route's items, by sequence number.
std::vector<std::pair<int, int>> RouteItems(const TProductTestDatabases& databases, int zelRouteCode);
