#pragma once
// Correcting a reading: the values as the edit dialog holds them (texts as
// typed), their checks, their copy into the reading, and the save that
// refuses to overwrite a reading someone else changed since it was shown.
#include <QDate>
#include <QDateTime>
#include <QString>

class TCounter;
class TReading;

struct TReadingEditValues {
    QString Reading;
    QDate ReadingDate;
    bool WrapAround = false;
    bool NewCounter = false;
    QDate NewCounterDate;
    QString NewConstant;
    QString StopReading;
    QString StartReading;
    QString NewCounterNumber;
    QString NewCounterNumber2;
    QString NewCounterNumber3;
    bool WrapAroundBeforeChange = false;

    // The reading's values, numbers with the counter's decimals (the constant
    // with five), -1 as empty.
    static TReadingEditValues From(const TReading& reading, int decimals);
};

// A number as the user typed it, in the user's format or with a decimal
// point; -1 for an empty text; nullopt-like NaN is not used: ok says whether it was a number.
double ParseReadingNumber(const QString& text, bool* ok = nullptr);

// Why the values cannot be saved, empty when they can: the reading must be a
// number, not negative unless the counter reads consumption, and not dated
// after today; with a counter change, its numbers likewise and its date not
// after the reading.
QString ValidateReadingEdit(const TReadingEditValues& values, const TCounter& counter, const QDate& today);

// Copies the values into the reading; the change fields only with a counter
// change (without one, the stored ones stay). A text that is no number gives -1.
void ApplyReadingEdit(const TReadingEditValues& values, TReading& reading);

// The midpoint, in whole days, between the newest stored reading and this one.
QDate ProposedCounterChangeDate(const QDate& lastReading, const QDate& reading);

// What the user saw of a reading when the dialog opened.
struct TReadingShown {
    int StatusCode = -1;
    double Reading = -1;
    QDateTime ReadingDate;
    bool NewCounter = false;
    double StopReading = -1;
    double StartReading = -1;
    double NewConstant = -1;

    static TReadingShown Of(const TReading& reading);
    bool operator==(const TReadingShown& other) const = default;
};

// Writes the reading, with a history note per changed field, in one
// transaction with its row locked, only when the stored row still is what
// the user saw; otherwise raises EZelError and writes nothing.
void SaveEditedReading(TReading& reading, const TReadingShown& shown);
