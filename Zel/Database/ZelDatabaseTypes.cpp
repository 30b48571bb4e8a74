/*
 * Builds the parameter arrays of stored-procedure calls and gives back ends the shared rules for
 * them. These cover zeroing and nulling out-parameters by type code, checking the arrays before
 * binding, and deciding which in-parameter values travel as SQL NULL.
 */
#include "Zel/Database/ZelDatabaseTypes.h"

#include "Zel/Core/ZelErrors.h"

bool TZelDatabaseParamArray::ContainsOutParameters() const {
    for (bool out : ParamOuts)
        if (out) return true;
    return false;
}

// The three vectors grow together, one entry per parameter; CheckParamArray refuses arrays whose
// lengths differ.
TZelDatabaseParamArray& TZelDatabaseParamArray::add(void* variable, TZelDataType type, bool out) {
    Params.push_back(variable);
    ParamTypes.push_back(type);
    ParamOuts.push_back(out);
    return *this;
}

void SetParamToZero(void* variable, TZelDataType type) {
    switch (type) {
    // Precondition: the variable is of the C++ type its code names, since each case casts to that
    // type unchecked.
    case dtInteger: *static_cast<std::int32_t*>(variable) = 0; break;
    case dtBoolean: *static_cast<bool*>(variable) = false; break;
    case dtDouble: *static_cast<double*>(variable) = 0.0; break;
    case dtCurrency: *static_cast<TZelCurrency*>(variable) = 0; break;
    case dtString:
    case dtShortString: static_cast<QString*>(variable)->clear(); break;
    case dtGUID: *static_cast<QUuid*>(variable) = NullGUID(); break;
    case dtBlob: static_cast<QByteArray*>(variable)->clear(); break;
    case dtDateTime:  // a date-time out-parameter keeps its value
    // dtChar, dtOther and unknown codes are left unchanged.
    default: break;
    }
}

void SetParamToNull(void* variable, TZelDataType type) {
    switch (type) {
    // After a NULL result the variable gets the sentinel that ParamIsNull reads as NULL, so an
    // integer becomes -1.
    case dtInteger: *static_cast<std::int32_t*>(variable) = noValue; break;
    case dtBoolean: *static_cast<bool*>(variable) = false; break;
    case dtDouble: *static_cast<double*>(variable) = noValueDouble; break;
    case dtCurrency: *static_cast<TZelCurrency*>(variable) = noValueCurrency; break;
    case dtString:
    case dtShortString: static_cast<QString*>(variable)->clear(); break;
    case dtGUID: *static_cast<QUuid*>(variable) = NullGUID(); break;
    case dtDateTime: *static_cast<QDateTime*>(variable) = NullDate(); break;
    case dtBlob: static_cast<QByteArray*>(variable)->clear(); break;
    default: break;
    }
}

void CheckParamArray(const TZelDatabaseParamArray& params, std::size_t maxParameters, const QString& tooManyText) {
    if (params.Params.size() != params.ParamTypes.size() || params.Params.size() != params.ParamOuts.size())
        throw EZelInternalError(QStringLiteral("Felaktigt antal parametrar"));
    // The length check comes first, so a mismatched array reports that error rather than its
    // count.
    if (params.Params.size() > maxParameters) throw EZelInternalError(tooManyText);
}

bool ParamIsNull(const void* variable, TZelDataType type, bool useNullIntegers, bool useNullDoubles) {
    switch (type) {
    // Integers and doubles count as NULL only while their switch is on; with the switch off, -1
    // travels as a number.
    case dtInteger: return useNullIntegers && *static_cast<const std::int32_t*>(variable) == noValue;
    case dtDouble: return useNullDoubles && *static_cast<const double*>(variable) == noValueDouble;
    case dtCurrency: return useNullDoubles && *static_cast<const TZelCurrency*>(variable) == noValueCurrency;
    case dtGUID: return static_cast<const QUuid*>(variable)->isNull();
    case dtDateTime: {
        // Built once, on first use.
        static const QDateTime minusOne = ZelDateTime(1899, 12, 29);  // the date-time value -1.0
        const QDateTime& value = *static_cast<const QDateTime*>(variable);
        return IsNullDate(value) || value == minusOne;
    }
    default: return false;
    }
}
