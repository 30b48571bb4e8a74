#pragma once
// The records of the database web service (IZelDatabaseWebServices) and
// their SOAP form. Both ends use them: the client to send parameters and
// read results, the gateway to read parameters and send results.
//
// 8-bit texts (a packed result, an encoded call) travel as Latin-1 text: a
// byte is the character of the same code, so the markers "½" (0xBD) and "§"
// (0xA7) are those characters on the wire and every byte survives.
#include "Zel/Database/ZelDatabaseResult.h"
#include "Zel/Database/ZelDatabaseTypes.h"
#include "Zel/Services/ZelSoapValue.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

// The member that carries the session's id in every call after Connect.
inline const QString kZelDatabaseSessionID = QStringLiteral("ZelDatabaseSessionID");

inline QString TransferText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
// A text that is not Latin-1 throughout is no packed text: null.
std::optional<QByteArray> TransferBytes(const QString& text);

// One parameter of a procedure call. Only the member that matches ParamType
// is filled; an out-parameter is sent with no value filled in.
struct TZelDatabaseRemotableParam {
    std::int32_t IntegerValue = 0;
    QString StringValue;
    bool BooleanValue = false;
    double DoubleValue = 0.0;
    QDateTime DateValue = ZelDateTime(1899, 12, 30);  // the date-time 0.0
    TZelDataType ParamType = dtInteger;
    bool IsOutParameter = false;

    TZelSoapValue ToSoap(const QString& name) const;
    static TZelDatabaseRemotableParam FromSoap(const TZelSoapValue& value);
};

struct TZelDatabaseRemotableParamArray {
    bool ResultOK = false;
    std::vector<TZelDatabaseRemotableParam> ParamArray;

    // The value types that have a remote form (no GUID, no raw bytes).
    static bool Remotable(TZelDataType type);
    // From the caller's parameter array; the types must be remotable.
    void AssignFrom(const TZelDatabaseParamArray& params);
    // Every out-parameter's value into the caller's variable.
    void AssignTo(TZelDatabaseParamArray& params) const;
    // The server's side: the in-parameters' values into its variables, and
    // after the call its out-parameters' values into the records.
    void AssignInsTo(TZelDatabaseParamArray& params) const;
    void AssignOutsFrom(const TZelDatabaseParamArray& params);

    TZelSoapValue ToSoap(const QString& name) const;
    static TZelDatabaseRemotableParamArray FromSoap(const TZelSoapValue& value);
};

struct TZelDatabaseRemotableResultSet {
    QByteArray TransferValue;  // every row packed
    int NumberOfFields = 0;
    int NumberOfRows = 0;
};

struct TZelDatabaseRemotableResult {
    bool ResultOK = false;
    std::optional<TZelDatabaseRemotableResultSet> ResultSet;
    // What the server reported about a failure (without the statement), for
    // the client's error log; empty when it succeeded or errors were disabled.
    QString ErrorText;

    // The same result for the prefetch query machinery; the rows stay packed
    // until unpacked with the pack version agreed for the session.
    std::unique_ptr<TZelDatabaseResult> AsZelDatabaseResult(TPackVersion packVersion) const;

    TZelSoapValue ToSoap(const QString& name) const;
    static TZelDatabaseRemotableResult FromSoap(const TZelSoapValue& value);
};
