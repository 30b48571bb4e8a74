/*
 * Hashes, checks and compares ZelUser passwords with crypt(3) yescrypt through the reentrant
 * crypt_r. Each call uses its own zeroed work area, which is wiped afterwards. Comparisons of
 * plain texts and of hash outputs both go through equalBytes, whose time depends only on the
 * shorter length.
 */
#include "Zel/Login/ZelPassword.h"

#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Core/ZelErrors.h"

#include <crypt.h>

#include <memory>

namespace {
// A length difference alone makes the result false, yet the loop still runs over the shorter
// length. For example, "abc" against "abd" differs only in the last xor, which is enough.
bool equalBytes(const QByteArray& a, const QByteArray& b) {
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// crypt_r's work area is large; it is wiped after use since it held the password.
struct TCryptData {
    // make_unique value-initialises the structure, so crypt_r starts with a zeroed area.
    TCryptData() : data(std::make_unique<crypt_data>()) {}
    ~TCryptData() { explicit_bzero(data.get(), sizeof(crypt_data)); }
    std::unique_ptr<crypt_data> data;
};
}  // namespace

QString ZelPasswordHash(const QString& password) {
    // The "$y$" prefix selects yescrypt, and a count of 0 leaves the cost to the library's
    // default.
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Null random bytes: the library draws the salt from the system's entropy.
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting))
        throw EZelError(QStringLiteral("crypt_gensalt misslyckades"));
    TCryptData work;
    const char* hash = crypt_r(password.toUtf8().constData(), setting, work.data.get());
    // crypt_r reports failure either as null or as a string starting with '*', which is never a
    // valid hash.
    if (!hash || hash[0] == '*') throw EZelError(QStringLiteral("crypt misslyckades"));
    return QString::fromLatin1(hash);
}

bool ZelPasswordMatchesHash(const QString& password, const QString& storedHash) {
    // Text not starting with '$' is refused before crypt_r could read it as a setting. The stored
    // hash serves as the setting, so the same salt and cost come back, and the full outputs are
    // equal exactly when the password is.
    if (!storedHash.startsWith(u'$')) return false;
    const QByteArray stored = storedHash.toLatin1();
    TCryptData work;
    const char* hash = crypt_r(password.toUtf8().constData(), stored.constData(), work.data.get());
    return hash && hash[0] != '*' && equalBytes(QByteArray(hash), stored);
}

bool ZelPasswordsEqual(const QString& given, const QString& stored) {
    return equalBytes(given.toUtf8(), stored.toUtf8());
}

void SetZelUserPassword(TZelUser& user, const QString& password) {
    if (password.isEmpty()) {
        user.PasswordType = ZelPasswordTypeNone;
        user.Password.clear();
    } else {
        user.PasswordType = ZelPasswordTypeHash;
        user.Password = ZelPasswordHash(password);
    }
}
