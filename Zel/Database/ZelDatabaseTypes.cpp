#include "Zel/Database/ZelDatabaseTypes.h"

bool TZelDatabaseParamArray::ContainsOutParameters() const {
    for (bool out : ParamOuts)
        if (out) return true;
    return false;
}

TZelDatabaseParamArray& TZelDatabaseParamArray::add(void* variable, TZelDataType type, bool out) {
    Params.push_back(variable);
    ParamTypes.push_back(type);
    ParamOuts.push_back(out);
    return *this;
}

void SetParamToZero(void* variable, TZelDataType type) {
    switch (type) {
    case dtInteger: *static_cast<std::int32_t*>(variable) = 0; break;
    case dtBoolean: *static_cast<bool*>(variable) = false; break;
    case dtDouble: *static_cast<double*>(variable) = 0.0; break;
    case dtCurrency: *static_cast<TZelCurrency*>(variable) = 0; break;
    case dtString:
    case dtShortString: static_cast<QString*>(variable)->clear(); break;
    case dtGUID: *static_cast<QUuid*>(variable) = NullGUID(); break;
    case dtBlob: static_cast<QByteArray*>(variable)->clear(); break;
    case dtDateTime:  // a date-time out-parameter keeps its value
    default: break;
    }
}

void SetParamToNull(void* variable, TZelDataType type) {
    switch (type) {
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
