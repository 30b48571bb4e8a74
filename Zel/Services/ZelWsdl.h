#pragma once
// The one thing this program takes from a WSDL document: where a service's
// port is (its soap:address). A client given a WSDL location fetches the
// document and calls that address; the project's servers answer such a
// location with a document that names themselves.
#include "Zel/Services/ZelSoapError.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <chrono>

// The location of the soap:address of port in service. Raises EZelSoapError
// (kind Protocol) when the document names none.
QString WsdlServiceAddress(const QByteArray& wsdl, const QString& service, const QString& port);
// Fetches the document at wsdlUrl (at most SoapMaxMessageSize, within the
// timeout) and reads the address; a server's certificate may also be signed
// by one of authorities. Raises EZelSoapError on any failure.
QString FetchWsdlServiceAddress(const QString& wsdlUrl, const QString& service, const QString& port,
                                std::chrono::milliseconds timeout, const QList<QSslCertificate>& authorities = {});
// A document that names address as the location of port in service.
QByteArray WriteWsdl(const QString& targetNamespace, const QString& service, const QString& port,
                     const QString& address);
