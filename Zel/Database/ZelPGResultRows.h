#pragma once
// The rows of a libpq result, served where libpq keeps them: no copy is
// made. Results come in PostgreSQL's binary form (or as text, for a batch of
// several statements); integers, doubles and timestamps read typed, texts
// and raw bytes as they are, and the other types the program meets (numeric,
// date, uuid, ...) are turned once into the text the ODBC driver gives, so
// both back ends read alike.
#include "Zel/Database/ZelDatabase.h"
#include "Zel/Database/ZelDatabaseRows.h"
#include "Zel/Database/ZelPGHandles.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TZelPGResultRows : public TZelDatabaseRows {
public:
    // The rows of result's first numberOfFields columns; null with the reason
    // in error when a column's type cannot be read. conn gives the session's
    // time zone (timestamps with time zone read as its wall clock).
    static std::unique_ptr<TZelPGResultRows> Make(TZelPGResult result, int numberOfFields, PGconn* conn,
                                                  QString& error);

    int NumberOfFields() const override { return mNumberOfFields; }
    int NumberOfRows() const override { return mNumberOfRows; }
    void Cell(int row, int field, TZelFieldValue& value) const override;

    // Name, value type code and size of a column, as the ODBC back ends describe it.
    QString FieldName(int field) const;
    TZelDataType FieldDataType(int field) const;
    int FieldSize(int field) const;

private:
    enum class TDecode : std::uint8_t { Bytes, Int2, Int4, Int8, UInt4, Bool, BoolText, Float8, Timestamp, Converted };
    // A column whose values were turned into texts or date-times once.
    struct TConverted {
        TZelColumnKind Kind = TZelColumnKind::Text;
        std::vector<QByteArray> Texts;
        std::vector<std::int64_t> Values;
    };

    TZelPGResultRows(TZelPGResult result, int numberOfFields);
    bool prepare(PGconn* conn, QString& error);

    TZelPGResult mResult;
    int mNumberOfFields;
    int mNumberOfRows;
    std::vector<TDecode> mDecode;
    std::vector<TConverted> mConverted;  // by field, empty for the others
};
