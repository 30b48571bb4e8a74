/*
 * Checks and makes Ed25519 detached signatures with OpenSSL. Each PEM key is read from memory into
 * an EVP_PKEY held by a unique_ptr, so every return path frees it. The file also makes new keys
 * and locates the installed public key.
 */
#include "Zel/Services/ZelSignature.h"

#include "Zel/Core/ZelProgram.h"

#include <QDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {
using TKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using TContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using TBio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// BIO_new_mem_buf reads pem's bytes in place, without a copy, so the QByteArray must outlive the
// BIO, as it does in each caller.
TBio memoryOf(const QByteArray& pem) { return TBio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free); }

bool isEd25519(const TKey& key) { return key && EVP_PKEY_id(key.get()) == EVP_PKEY_ED25519; }

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}
}  // namespace

bool ZelVerifySignature(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem,
                        QString& error) {
    const TBio pem = memoryOf(publicKeyPem);
    const TKey key(pem ? PEM_read_bio_PUBKEY(pem.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // A key that fails to parse and a key of another type, such as RSA, are refused alike, so only
    // an Ed25519 key is ever used.
    if (!isEd25519(key)) {
        error = QStringLiteral("distributionens publika nyckel kan inte läsas");
        return false;
    }
    // Checked before verifying, so a truncated or padded signature gets its own reason.
    if (signature.size() != ZelSignatureSize) {
        error = QStringLiteral("signaturen har fel storlek");
        return false;
    }
    // A failure to make the context, to set it up, or to verify gives the same reason.
    const TContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 signs the message itself, in one piece: no digest of its own.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestVerify(context.get(), bytesOf(signature), size_t(signature.size()), bytesOf(data),
                         size_t(data.size())) != 1) {
        error = QStringLiteral("signaturen stämmer inte med filen");
        return false;
    }
    return true;
}

QByteArray ZelSign(const QByteArray& data, const QByteArray& privateKeyPem) {
    const TBio pem = memoryOf(privateKeyPem);
    const TKey key(pem ? PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    const TContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // length goes in as the buffer size and comes back as the bytes EVP_DigestSign wrote; the
    // resize below keeps only those.
    QByteArray signature(ZelSignatureSize, '\0');
    size_t length = size_t(signature.size());
    // Any failure returns an empty array with no reason, including a private key of another type.
    if (!isEd25519(key) || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytesOf(data),
                       size_t(data.size())) != 1)
        return QByteArray();
    signature.resize(qsizetype(length));
    return signature;
}

QByteArray ZelNewSigningKey() {
    const TKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    const TBio out(BIO_new(BIO_s_mem()), &BIO_free);
    // The key is written as unencrypted PEM, since no cipher is given.
    if (!key || !out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return QByteArray();
    char* bytes = nullptr;
    // The pointer refers to memory owned by the BIO; the QByteArray copies it before out frees
    // that memory.
    const long size = BIO_get_mem_data(out.get(), &bytes);
    return QByteArray(bytes, size);
}

QString ZelDistributionPublicKeyFile() {
    // cleanPath resolves the "..": a program folder of "/opt/zel/bin" gives
    // "/opt/zel/share/zel/distribution-ed25519.pem".
    return QDir::cleanPath(GetProgramFolder() + QStringLiteral("/../share/zel/distribution-ed25519.pem"));
}
