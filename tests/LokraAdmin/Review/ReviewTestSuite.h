#pragma once
// The databases one review test program works on, made once for the program.
#include "tests/LokraAdmin/Review/ReviewData.h"

#include "LokraAdmin/Review/ReadingInfo.h"
#include "Zel/Core/ZelValues.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

// A day at midnight, or at an hour of it.
inline QDateTime at(int year, int month, int day, int hour = 0) { return ZelDateTime(year, month, day, hour); }

// The program's databases and their rows, made on first use and dropped at its end.
TReviewTestDatabases& ReviewDatabases();
const TReviewData& ReviewRows();

// The infos of the readings, loaded one by one, and raw pointers to them as
// the review operations take them.
struct TLoadedReadings {
    std::vector<std::unique_ptr<TReadingInfo>> Infos;
    std::vector<TReadingInfo*> Pointers() const;
};
TLoadedReadings LoadReadings(const QList<int>& readingCodes);

// The reading's history notes written today by user 1 (the suite's), oldest first.
QStringList ReadingHistoryOf(int readingCode);
