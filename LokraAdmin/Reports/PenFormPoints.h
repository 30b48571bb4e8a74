#pragma once
// What a pen's forms list: every consumption point of the routes of the pen's
// counter reader, route by route (by name) in walking order, one line per
// active counter the counter reader reads there (a point without one gets a
// line without a counter), with its estate, address and point names and the
// counter's newest stored reading. Three statements whatever the number of
// points: the routes' items from the product database, then the names and the
// counters with their newest readings from the back office.
#include <QDate>
#include <QString>

#include <vector>

struct TPenFormPoint {
    int ZelRouteCode = -1;
    QString RouteName;
    int SequenceNumber = -1;
    int ConsumptionPointCode = -1;
    QString EstateName;
    QString AddressName;
    QString ConsumptionPointName;
    QString CounterNumber;  // empty for a point without a counter read by the counter reader
    double Constant = -1;
    int NumberOfDecimals = 0;
    double LastReading = -1;  // the counter's newest stored reading, -1 for none
    QDate LastReadingDate;
};

std::vector<TPenFormPoint> LoadPenFormPoints(int counterReaderOrganizationCode);

// The first day of the month after date: where the period of a form printed that day begins.
QDate PenFormPeriodStart(const QDate& date);
