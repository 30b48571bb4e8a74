#pragma once
// Read access to the rows of a result held in memory, whichever way a back
// end holds them: a value as it came from the server (text or raw bytes),
// or, in the columns a back end reads typed, an integer, a double or a
// date-time. Fields convert on reading; typed values read as their text
// where text is asked for, so every back end reads alike.
#include <QByteArrayView>

#include <cstdint>

enum class TZelColumnKind : std::uint8_t { Text, Integer, Double, DateTime };

// One value of a row.
struct TZelFieldValue {
    TZelColumnKind Kind = TZelColumnKind::Text;
    bool IsNull = true;
    QByteArrayView Text;       // Text: valid as long as the rows
    std::int64_t Integer = 0;  // Integer; DateTime: microseconds since 1970-01-01 00:00 of the wall clock
    double Double = 0;
};

class TZelDatabaseRows {
public:
    virtual ~TZelDatabaseRows() = default;
    virtual int NumberOfFields() const = 0;
    virtual int NumberOfRows() const = 0;
    // The value in row (from 0) and field (from 1), both in range.
    virtual void Cell(int row, int field, TZelFieldValue& value) const = 0;
};
