#pragma once
// Stored passwords of ZelUser. PasswordType -1 means no password, 1 a plain
// text (rows written by earlier versions), 2 a salted one-way hash in the
// format of crypt(3) (yescrypt), which is what new and changed passwords get.
// Type 0 (an old crypt form) was never supported.
#include <QString>

class TZelUser;

constexpr int ZelPasswordTypeNone = -1;
constexpr int ZelPasswordTypeCrypt = 0;
constexpr int ZelPasswordTypePlain = 1;
constexpr int ZelPasswordTypeHash = 2;

// A new salted hash of password (fits ZelUser.Password, 100 characters).
QString ZelPasswordHash(const QString& password);
// Whether password hashes to the stored hash; false for a malformed hash.
bool ZelPasswordMatchesHash(const QString& password, const QString& storedHash);
// Exact comparison whose time does not depend on where the texts differ.
bool ZelPasswordsEqual(const QString& given, const QString& stored);

// Gives the user the password as a salted hash; an empty password removes it.
void SetZelUserPassword(TZelUser& user, const QString& password);
