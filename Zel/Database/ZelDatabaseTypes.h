#pragma once
// Value type codes and the parameter arrays of stored-procedure calls. The
// values that stand for SQL NULL are in ZelValues.h.
#include "Zel/Core/ZelValues.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

enum TZelDataType : std::uint8_t {
    dtInteger = 0,
    dtBoolean = 1,
    dtChar = 2,
    dtDouble = 3,
    dtString = 4,
    dtCurrency = 12,
    dtOther = 13,
    dtGUID = 28,
    dtShortString = 29,
    dtDateTime = 30,
    dtBlob = 31,
};

// One parameter of a call: the caller's variable and how it travels.
// The variable's C++ type follows the type code:
//   dtInteger int32_t, dtBoolean bool, dtDouble double, dtCurrency TZelCurrency,
//   dtString/dtShortString QString, dtGUID QUuid, dtDateTime QDateTime,
//   dtBlob QByteArray (raw bytes).
class TZelDatabaseParamArray {
public:
    std::vector<void*> Params;
    std::vector<TZelDataType> ParamTypes;
    std::vector<bool> ParamOuts;

    bool ContainsOutParameters() const;
    bool NeedResultSet() const { return !ContainsOutParameters(); }
    std::size_t Count() const { return Params.size(); }

    // Typed builders: the type code follows the variable's type.
    TZelDatabaseParamArray& In(std::int32_t& v) { return add(&v, dtInteger, false); }
    TZelDatabaseParamArray& In(bool& v) { return add(&v, dtBoolean, false); }
    TZelDatabaseParamArray& In(double& v) { return add(&v, dtDouble, false); }
    TZelDatabaseParamArray& In(QString& v) { return add(&v, dtString, false); }
    TZelDatabaseParamArray& In(QUuid& v) { return add(&v, dtGUID, false); }
    TZelDatabaseParamArray& In(QDateTime& v) { return add(&v, dtDateTime, false); }
    TZelDatabaseParamArray& In(QByteArray& v) { return add(&v, dtBlob, false); }
    TZelDatabaseParamArray& InCurrency(TZelCurrency& v) { return add(&v, dtCurrency, false); }
    TZelDatabaseParamArray& Out(std::int32_t& v) { return add(&v, dtInteger, true); }
    TZelDatabaseParamArray& Out(bool& v) { return add(&v, dtBoolean, true); }
    TZelDatabaseParamArray& Out(double& v) { return add(&v, dtDouble, true); }
    TZelDatabaseParamArray& Out(QString& v) { return add(&v, dtString, true); }
    TZelDatabaseParamArray& Out(QUuid& v) { return add(&v, dtGUID, true); }
    TZelDatabaseParamArray& Out(QDateTime& v) { return add(&v, dtDateTime, true); }
    TZelDatabaseParamArray& OutCurrency(TZelCurrency& v) { return add(&v, dtCurrency, true); }
    TZelDatabaseParamArray& add(void* variable, TZelDataType type, bool out);
};

// A parameter's variable as the C++ type its type code names (see above).
template <class T>
T& ParamVariable(void* variable) {
    return *static_cast<T*>(variable);
}
template <class T>
const T& ParamValue(const void* variable) {
    return *static_cast<const T*>(variable);
}

// Sets an out-parameter's variable to its type's zero (before a call) or to
// its type's NULL value (after a call that returned NULL for it).
void SetParamToZero(void* variable, TZelDataType type);
void SetParamToNull(void* variable, TZelDataType type);
// Whether an in-parameter travels as SQL NULL: -1 integers and -1.0 doubles
// (and currencies) while their switch is on, NullDate and the date-time
// -1.0, the zero GUID; texts, raw bytes and Booleans never.
bool ParamIsNull(const void* variable, TZelDataType type, bool useNullIntegers, bool useNullDoubles);

// Refuses a parameter array a back end cannot bind: the internal error
// "Felaktigt antal parametrar" when the three arrays differ in length,
// tooManyText when there are more than maxParameters parameters.
void CheckParamArray(const TZelDatabaseParamArray& params, std::size_t maxParameters, const QString& tooManyText);
