#pragma once
// What the gateway's tests do as a client: open a session as the program
// does (Connect with the user's login and password, then its database
// connection), and tell the fault a refused call raised.
#include "Zel/Database/WebService/ZelDatabaseWebServices.h"

#include <gtest/gtest.h>

#include <functional>

struct TGatewaySession {
    TZelDatabaseSessionID ID = 0;
    QByteArray Key;
};

// A session of the user at service, connected to the data source dsn.
inline TGatewaySession OpenGatewaySession(TZelDatabaseWebServicesSoap& service, const QString& dsn, const QString& user,
                                          const QString& password) {
    TGatewaySession session;
    EXPECT_EQ(service.Connect(3, user + u'|' + password, session.ID, session.Key), "OK");
    service.SetSessionKey(session.Key);
    EXPECT_TRUE(service.MakeDatabaseConnection(session.ID, dsn, user, password));
    return session;
}

// The fault code of a call (or "HTTP <status>"), empty when it was answered.
inline QString GatewayFaultOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZelSoapError& e) {
        return e.Kind() == EZelSoapError::TKind::Fault ? e.FaultCode() : QStringLiteral("HTTP %1").arg(e.HttpStatus());
    }
    return QString();
}
