/*
 * Builds wall-clock date-times tagged as UTC so that no time-zone rule shifts them, plus the fixed
 * marker dates.
 */
#include "Zel/Core/ZelValues.h"

QDateTime ZelDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

QDateTime ZelDateTime(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }

QDateTime ZelNow() {
    const QDateTime local = QDateTime::currentDateTime();
    // Reattaching the local date and time as UTC keeps the clock reading instead of converting it.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

const QDateTime& NullDate() {
    static const QDateTime value = ZelDateTime(2100, 12, 31);
    return value;
}

const QDateTime& MinimumDateInput() {
    static const QDateTime value = ZelDateTime(1980, 1, 1);
    return value;
}
