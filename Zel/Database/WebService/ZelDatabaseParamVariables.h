#pragma once
// Variables for the parameters of a call made on someone else's behalf (the
// gateway's calls for its clients): one per parameter, of the C++ type its
// value type code asks for (ZelDatabaseTypes.h), at an address that stays
// put, so that the parameter array can point at them.
#include "Zel/Database/ZelDatabaseTypes.h"

#include <QDateTime>
#include <QUuid>

#include <deque>
#include <variant>

class TZelDatabaseParamVariables {
public:
    using TValue = std::variant<std::int32_t, bool, double, TZelCurrency, QString, QUuid, QDateTime, QByteArray>;

    // A new parameter with its type's zero value; the address of its variable.
    // A type without a variable raises the internal error "Unknown type".
    void* Add(TZelDataType type, bool out);
    TZelDatabaseParamArray& Params() { return mParams; }

private:
    std::deque<TValue> mValues;
    TZelDatabaseParamArray mParams;
};
