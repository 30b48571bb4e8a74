#pragma once
// The one exception of the SOAP layer. Its text is what the user is shown
// ("Anropet X till URL misslyckades: ..."); the kind and the fault fields let
// callers and tests tell the failures apart without parsing the text.
#include "Zel/Core/ZelErrors.h"

class EZelSoapError : public EZelError {
public:
    enum class TKind {
        Address,    // the endpoint is not a usable http(s) URL
        Request,    // the request could not be written (a value that XML cannot carry)
        Transport,  // no connection, connection lost, TLS failure
        Timeout,    // no complete answer within the client's timeout
        Http,       // an HTTP status other than 200 without a SOAP fault
        Fault,      // the service answered with a SOAP fault
        Protocol,   // the answer is not the SOAP message the operation expects
        Cancelled,  // the user ended the wait (ZelSoapCallWatch.h)
    };

    EZelSoapError(TKind kind, const QString& message, const QString& faultCode = QString(),
                  const QString& faultString = QString(), int httpStatus = 0, bool notDelivered = false)
        : EZelError(message), mKind(kind), mFaultCode(faultCode), mFaultString(faultString),
          mHttpStatus(httpStatus), mNotDelivered(notDelivered) {}

    TKind Kind() const { return mKind; }
    const QString& FaultCode() const { return mFaultCode; }
    const QString& FaultString() const { return mFaultString; }
    int HttpStatus() const { return mHttpStatus; }
    // The request never reached the service (no connection could be made):
    // the call was certainly not carried out and may be made again.
    bool NotDelivered() const { return mNotDelivered; }

    // The same failure with prefix put in front of the text.
    EZelSoapError WithPrefix(const QString& prefix) const {
        return EZelSoapError(mKind, prefix + Message(), mFaultCode, mFaultString, mHttpStatus, mNotDelivered);
    }

private:
    TKind mKind;
    QString mFaultCode;
    QString mFaultString;
    int mHttpStatus;
    bool mNotDelivered;
};
