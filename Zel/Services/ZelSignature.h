#pragma once
// Detached Ed25519 signatures of the files the distribution service offers
// (OpenSSL): the maker signs each file whole, the program checks the
// signature against the public key installed with it before it replaces or
// runs anything. The key is a PEM file: share/zel/distribution-ed25519.pem
// beside the program's folder (bin/../share/zel).
#include <QByteArray>
#include <QString>

inline constexpr int ZelSignatureSize = 64;

// Whether signature is the signature of data by the key; false with the
// reason (in Swedish, for the user) otherwise.
bool ZelVerifySignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem,
                        QString& error);
// The signature of data by a private key (PEM); empty when the key cannot be used.
QByteArray ZelSign(const QByteArray& data, const QByteArray& privateKeyPem);
// A new private key (PEM), for a signer no one trusts.
QByteArray ZelNewSigningKey();

// The distribution's public key installed with the program.
QString ZelDistributionPublicKeyFile();
