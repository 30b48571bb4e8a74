#pragma once
// A gateway session's database connection and the statement operations of
// IZelDatabaseWebServices run on it. It lives on the session's own thread
// (ZelGatewayWorker.h): every call comes from there.
//
// The connection goes through the streaming ODBC back end, which fetches a
// result in blocks, so that a result is measured while it is read and one
// beyond the largest size is refused before it is held whole. Each
// connection starts with the gateway's statement timeout.
#include "Zel/Database/WebService/Gateway/ZelGatewayConfig.h"
#include "Zel/Services/ZelSoapValue.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TZelDatabase;

// A statement or procedure named by its session ("[I][D]<number>S<text>"):
// the text, and the null switches the call asks for.
struct TZelGatewayCall {
    QString Text;
    bool NullIntegersOff = false;
    bool NullDoublesOff = false;
};

class TZelGatewaySessionDatabase {
public:
    TZelGatewaySessionDatabase(std::chrono::seconds statementTimeout, qint64 maxResultSize);
    ~TZelGatewaySessionDatabase();
    TZelGatewaySessionDatabase(const TZelGatewaySessionDatabase&) = delete;
    TZelGatewaySessionDatabase& operator=(const TZelGatewaySessionDatabase&) = delete;

    // Connects (closing a connection there was) as role; false when that fails.
    bool Connect(const QString& dataSource, const TZelGatewayRole& role);
    void Close();

    // The response element of a statement operation (ExecuteSQL,
    // CallStoredProcedureNoParams, CallStoredProcedure); a malformed request
    // raises EZelSoapError of kind Fault.
    TZelSoapValue Run(const QString& operation, const TZelSoapValue& request, const TZelGatewayCall& call);
    // The encoded response of CallStoredProcedureNoResultSet to the request
    // row (what follows the session prefix).
    QByteArray RunEncoded(const QByteArray& row, const TZelGatewayCall& call);

private:
    std::chrono::seconds mStatementTimeout;
    qint64 mMaxResultSize;
    std::shared_ptr<TZelDatabase> mDatabase;  // connected, or none
};
