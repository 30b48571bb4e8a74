#pragma once
// The encoded form of a procedure call without a result set, one packed row
// each way (CallStoredProcedureNoResultSet). The request: the procedure
// name, the number of parameters, one type letter per parameter (upper case
// for an in-parameter, lower case for an out-parameter) and one field per
// in-parameter. The response: the result (1 or 0), then the out-parameters
// in their order, NULL as the NULL marker.
//
// Type letters: A dtInteger, B dtCurrency, C dtDouble, D dtBoolean,
// E dtDateTime, F dtShortString, G dtBlob, H dtString; any other type has
// none and fails with the internal error "Unknown type". Numbers and dates
// are written in the database's fixed formats (DatabaseFormatSettings.h), so
// both ends read them alike whatever their locale.
#include "Zel/Database/ZelDatabaseTransferValue.h"
#include "Zel/Database/ZelDatabaseTypes.h"

#include <QString>

#include <vector>

// A value of a type as the encoded form writes it, and read back into the
// variable (a short string cut to 255 characters).
QByteArray EncodedParameterText(const void* variable, TZelDataType type);
void ReadEncodedParameter(QByteArrayView text, void* variable, TZelDataType type);

class TZelDatabaseParamArrayEncodedInput {
public:
    // The request for a call of name with the parameter array.
    static QByteArray Encode(const QString& name, const TZelDatabaseParamArray& params, TPackVersion packVersion);
    // The type letters of the parameters.
    static QByteArray TransferEncodeTypesAndOuts(const TZelDatabaseParamArray& params);

    // The server's reading of a request.
    void UnPackTransferValue(const QByteArray& transferValue, TPackVersion packVersion);
    const QString& ProcedureName() const { return mProcedureName; }
    int NumberOfParameters() const { return int(mTypes.size()); }
    TZelDataType ParamTypes(int parameterIndex) const { return mTypes[std::size_t(parameterIndex)]; }
    bool ParamOuts(int parameterIndex) const { return mOuts[std::size_t(parameterIndex)]; }
    // The value text of an in-parameter; empty for an out-parameter.
    const QByteArray& ParameterValues(int parameterIndex) const { return mValues[std::size_t(parameterIndex)]; }

private:
    QString mProcedureName;
    std::vector<TZelDataType> mTypes;
    std::vector<bool> mOuts;
    std::vector<QByteArray> mValues;
};

class TZelDatabaseParamArrayEncodedOutput {
public:
    // The server's response for a call whose parameters are in params; a
    // failure's report follows the out-parameters as one more field.
    static QByteArray Encode(bool resultOK, const TZelDatabaseParamArray& params, TPackVersion packVersion,
                             const QString& errorText = QString());

    // Reads 1 + (number of out-parameters) fields of a response and stores
    // the out values in the caller's variables (NULL as the type's NULL
    // value), and the failure's report when one follows.
    void UnPackTransferValue(const QByteArray& transferValue, TPackVersion packVersion, TZelDatabaseParamArray& params);
    bool ResultOK() const { return mResultOK; }
    const QString& ErrorText() const { return mErrorText; }

private:
    bool mResultOK = false;
    QString mErrorText;
};
