#pragma once
// The program has no NULL of its own: these values stand for SQL NULL and
// travel to and from the database as NULL; windows and reports show them
// empty. Date-times are wall-clock values without a time zone.
#include <QDateTime>
#include <QUuid>

#include <cstdint>

// Fixed point in units of 1/10000, as the currency parameters carry it.
using TZelCurrency = std::int64_t;

// Date-times are wall-clock values without a time zone. They are held as
// QDateTime in UTC spec so that no daylight-saving rule can shift them.
QDateTime ZelDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
QDateTime ZelDateTime(const QDate& date, const QTime& time = QTime(0, 0));
QDateTime ZelNow();  // the local wall clock, as such a value

constexpr int noValue = -1;
constexpr double noValueDouble = -1.0;
constexpr TZelCurrency noValueCurrency = -10000;
const QDateTime& NullDate();        // 2100-12-31 00:00
const QDateTime& MinimumDateInput();  // 1980-01-01, lower bound of date inputs (not a NULL marker)
inline QUuid NullGUID() { return QUuid(); }
inline bool IsNullDate(const QDateTime& value) { return !value.isValid() || value == NullDate(); }
