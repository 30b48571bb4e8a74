/*
 * Gives each parameter a variable of its type, held in a deque of variants, and registers that
 * variable's address with the parameter array. A deque keeps its existing elements in place as new
 * ones are added at the end, so earlier addresses stay valid.
 */
#include "Zel/Database/WebService/ZelDatabaseParamVariables.h"

#include "Zel/Core/ZelErrors.h"

void* TZelDatabaseParamVariables::Add(TZelDataType type, bool out) {
    switch (type) {
    case dtInteger: mValues.emplace_back(std::int32_t(0)); break;
    case dtBoolean: mValues.emplace_back(false); break;
    case dtDouble: mValues.emplace_back(0.0); break;
    case dtCurrency: mValues.emplace_back(TZelCurrency(0)); break;
    case dtString:
    case dtShortString: mValues.emplace_back(QString()); break;
    case dtGUID: mValues.emplace_back(QUuid()); break;
    case dtDateTime: mValues.emplace_back(NullDate()); break;
    case dtBlob: mValues.emplace_back(QByteArray()); break;
    default: throw EZelInternalError(QStringLiteral("Unknown type"));
    }
    // std::visit yields the address of the alternative that was just stored.
    void* variable = std::visit([](auto& value) -> void* { return &value; }, mValues.back());
    mParams.add(variable, type, out);
    return variable;
}
