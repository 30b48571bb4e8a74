#pragma once
// Queries and procedure calls of the web-service back end. Each names its
// session by the prefix of its statement or procedure name. A call whose
// answer was lost on the way is sent once more at once with its number,
// which the service answers from what it did (a network blip); when that
// fails too the call may have run: it is reported as failed, never as done,
// and the connection counts as lost (ZelConnectionLoss.h), to come back with
// the next command. A call that certainly never reached the service (no
// connection, or a session the service no longer has) is made once more on
// a session opened anew, when the rules let the connection come back now. A
// call the service refused for what it is is reported and fails.
#include "Zel/Database/WebService/ZelDatabaseWebServicesClient.h"
#include "Zel/Database/ZelDatabaseQueryPrefetch.h"

class TZelDatabaseQueryWebServicesClient : public TZelDatabaseQueryPrefetch {
public:
    TZelDatabaseQueryWebServicesClient(std::weak_ptr<IZelDatabaseWebServicesClientInternal> connection,
                                       bool needResultSet);

    bool ExecuteSQL(const QString& sqlClause) override;

protected:
    // One service call in the reconnect loop. call gets the service client and
    // the session prefix and returns the result, or none when the answer
    // carried none. None when the call failed.
    template <class R, class Call>
    std::optional<R> CallWithReconnect(Call call);
    // Takes a result: its rows, its failure reported.
    bool TakeResult(const std::optional<TZelDatabaseRemotableResult>& remote);
    // The null information of a call: "I" while null integers are off, "D" while null doubles are.
    QString NullInformation();

    std::weak_ptr<IZelDatabaseWebServicesClientInternal> mConnection;
    TPackVersion mPackVersion;
};

class TZelDatabaseProcedureWebServicesClient : public TZelDatabaseQueryWebServicesClient,
                                               public IZelDatabaseProcedure {
public:
    using TZelDatabaseQueryWebServicesClient::TZelDatabaseQueryWebServicesClient;

    bool CallStoredProcedureNoParams(bool disableErrors, const QString& name, quintptr stmt) override;
    // With a result set the parameters travel as records (not GUIDs or raw
    // bytes); without, encoded in one packed row.
    bool CallStoredProcedure(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray,
                             quintptr stmt) override;
    bool CallStoredProcedureSafe(bool disableErrors, const QString& name) override;

private:
    bool callRemotable(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray);
    bool callEncoded(bool disableErrors, const QString& name, TZelDatabaseParamArray& paramArray);
};
