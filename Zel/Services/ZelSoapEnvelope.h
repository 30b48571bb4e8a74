#pragma once
// SOAP 1.1 envelopes in document/literal style, for both ends of a call: the
// clients write requests and read responses; the simulators read requests and
// write responses and faults. The body element and everything under it are in
// one namespace (none when empty); no xsi:type is written.
//
// Writing raises EZelSoapError (kind Request) when a text holds a character
// XML 1.0 cannot carry; reading raises EZelSoapError (kind Protocol) for
// anything that is not a well-formed SOAP 1.1 envelope with one body element,
// and for a message beyond the limits below.
#include "Zel/Services/ZelSoapError.h"
#include "Zel/Services/ZelSoapValue.h"

#include <QByteArray>
#include <QString>

// Limits on a message from the other end, which may be anyone who can answer
// on the endpoint's address. The messages of these services nest a dozen
// elements at most (a serialised data set inside a result) and stay far below
// a megabyte; without limits a reply of nested elements would exhaust the
// reader's stack and an endless one the memory.
inline constexpr int SoapMaxDepth = 32;                         // elements, the envelope counting as the first
inline constexpr qint64 SoapMaxMessageSize = 16 * 1024 * 1024;  // bytes, also the HTTP body's limit
// The XML reader checks an element's attributes against each other (time
// growing with their square) and keeps every element it reads, so these are
// counted on the raw bytes first, in one pass.
inline constexpr int SoapMaxElements = 50000;  // in one message
inline constexpr int SoapMaxAttributes = 64;   // of one element, namespace declarations included
// The Protocol error for a message larger than maxSize bytes.
EZelSoapError SoapTooLargeError(qint64 maxSize = SoapMaxMessageSize);

QString SoapEnvelopeNamespace();  // http://schemas.xmlsoap.org/soap/envelope/
inline QString SoapResponseName(const QString& operation) { return operation + QStringLiteral("Response"); }
inline QString SoapResultName(const QString& operation) { return operation + QStringLiteral("Result"); }

struct TZelSoapFault {
    QString Code;    // as written, e.g. "soap:Server"
    QString String;  // the faultstring
    QString Detail;  // the text inside <detail>, if any
};

struct TZelSoapMessage {
    bool IsFault = false;
    TZelSoapFault Fault;
    TZelSoapValue Body;  // the body's element: the operation, or its response
};

QByteArray WriteSoapEnvelope(const QString& namespaceUri, const TZelSoapValue& body);
QByteArray WriteSoapFault(const TZelSoapFault& fault);
// maxSize: a service whose answers are larger by nature (whole query
// results) allows more than SoapMaxMessageSize; the markup limits stay.
TZelSoapMessage ReadSoapEnvelope(const QByteArray& xml, qint64 maxSize = SoapMaxMessageSize);
// Raises the Protocol error of a document beyond SoapMaxDepth,
// SoapMaxElements or SoapMaxAttributes, in time linear in its size.
void CheckSoapMarkup(const QByteArray& xml);
