/*
 * Chooses the passwords of the three login roles and saves the generated ones. Each password the
 * installation file gives is checked against the built-in passwords and against the empty string,
 * and a match is refused. Each missing password is generated and added as a key=value line. Only
 * when at least one was generated is the text written, and only to a file that does not exist yet.
 * That file is created readable and writable by its owner alone.
 */
#include "LokraAdmin/Tools/lokra-db/LokraDbPasswords.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

QString NewRolePassword() {
    // The set holds 57 characters: no I, O, l, 0 or 1.
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    // 28 draws, each from Qt's system-wide random generator, bounded to the 57 characters.
    for (int i = 0; i < 28; ++i)
        password += letters[QRandomGenerator::system()->bounded(int(letters.size()))];
    return password;
}

namespace {
// Creates the file for its owner alone; false when it exists already or cannot be made.
bool writeNewPrivateFile(const QString& fileName, const QByteArray& text, QString& error) {
    // O_EXCL makes the call fail when the file exists, so an earlier password file is never
    // overwritten. Mode 0600 limits it to the owner, as the umask allows.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error =
            errno == EEXIST
                ? QStringLiteral(
                      "%1 exists already: the passwords it holds may be in use. Move it away, or name "
                      "another file with --password-file")
                      .arg(fileName)
                : QStringLiteral("cannot create %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    qsizetype written = 0;
    // write may store only part of the buffer, so the loop carries on from where it stopped. A
    // zero or negative return ends it.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n <= 0) break;
        written += n;
    }
    // A short write or a failed close counts as failure, and the file is unlinked so no partial
    // password file stays.
    const bool ok = written == text.size() && ::close(fd) == 0;
    if (!ok) {
        ::unlink(QFile::encodeName(fileName).constData());
        error = QStringLiteral("cannot write %1").arg(fileName);
    }
    return ok;
}
}  // namespace

bool ChooseInstallationPasswords(const TInstallationParameters& parameters, const QString& passwordFile,
                                 TZelDatabaseLogins& logins, QString& error) {
    // A default-constructed parameter set holds the built-in passwords to check against.
    const TInstallationParameters builtIn;
    logins = TZelDatabaseLogins::FromInstallationParameters(parameters);
    // The members refer into logins, so assigning p.password changes the login it names.
    struct TPassword {
        const char* key;
        const QString& login;
        QString& password;
    };
    const TPassword passwords[] = {
        {"DatabasePassword", logins.ProductLogin, logins.ProductPassword},
        {"SystemPassword", logins.SystemLogin, logins.SystemPassword},
        {"KvarnPassword", logins.KvarnLogin, logins.KvarnPassword},
    };
    const QStringList known{builtIn.DatabasePassword, builtIn.SystemPassword, builtIn.KvarnPassword};
    QByteArray generated;
    for (const TPassword& p : passwords) {
        if (parameters.GivenKeys.contains(QLatin1String(p.key))) {
            // The check is against all three built-in passwords, so the system password set to the
            // built-in product password is refused too.
            if (known.contains(p.password) || p.password.isEmpty()) {
                error = QStringLiteral(
                            "the installation file gives %1 a built-in (or empty) password: a new installation "
                            "does not use it. Leave %2 out to have one made, or give another")
                            .arg(p.login, QLatin1String(p.key));
                return false;
            }
            continue;
        }
        p.password = NewRolePassword();
        // Generated passwords are ASCII only, so toLatin1 loses nothing.
        generated += QByteArray(p.key) + '=' + p.password.toLatin1() + '\n';
    }
    // When the file gives all three passwords, no file is created and an existing one is left
    // alone.
    if (generated.isEmpty()) return true;
    // The logins are repeated under [Installation] so that the file can be read in the
    // installation file's form.
    const QByteArray text =
        "# The passwords lokra-db install made for the login roles " + logins.ProductLogin.toUtf8() + ", " +
        logins.SystemLogin.toUtf8() + " and " + logins.KvarnLogin.toUtf8() +
        ".\n# Put them in the installation file of the machines that reach the databases\n"
        "# directly, and in the database gateway's configuration.\n[Installation]\n" +
        "DatabaseLogin=" + logins.ProductLogin.toUtf8() + "\nSystemLogin=" + logins.SystemLogin.toUtf8() +
        "\nKvarnLogin=" + logins.KvarnLogin.toUtf8() + '\n' + generated;
    return writeNewPrivateFile(passwordFile, text, error);
}
