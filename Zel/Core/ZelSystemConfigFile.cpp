/*
 * Rewrites existing system files without changing their owners or modes. Write edits a temporary
 * copy of the INI file through QSettings, then pushes the copy's bytes into the original with
 * writeInPlace; TZelSecretFile::Write calls writeInPlace directly. ZelMayWriteFile checks in
 * advance whether writing is allowed, and the owner and group helpers name accounts for messages.
 */
#include "Zel/Core/ZelSystemConfigFile.h"

#include "Zel/Core/ZelErrors.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Writes the bytes over the file's own: no new file, no rename, no link
// followed, so that its owner and mode stay; what was longer is cut off.
void writeInPlace(const QString& fileName, const QByteArray& bytes) {
    // O_NOFOLLOW makes open fail on a symbolic link, and without O_CREAT a missing file fails
    // rather than being made.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw EZelError(QStringLiteral("Kan inte skriva %1: %2").arg(fileName, systemText(errno)));
    qsizetype written = 0;
    int error = 0;
    // Writes may be partial, so the loop resumes at written; EINTR retries, and any other error
    // stops the loop.
    while (written < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) written += n;
    }
    // Truncating after the write drops the leftover tail: a 100-byte file rewritten with 60 bytes
    // would otherwise keep bytes 60 to 99.
    if (error == 0 && ::ftruncate(fd, bytes.size()) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw EZelError(QStringLiteral("Kan inte skriva %1: %2").arg(fileName, systemText(error)));
}
}  // namespace

QString ZelFileGroupName(const QString& fileName) {
    struct stat st {};
    // An unreadable path gives an empty name; an id with no entry gives the number as text.
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return QString();
    const group* g = ::getgrgid(st.st_gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
}

QString ZelFileOwnerName(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return QString();
    const passwd* p = ::getpwuid(st.st_uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(st.st_uid);
}

bool ZelMayWriteFile(const QString& fileName, QString* reason) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    bool may = false;
    // lstat judges a symbolic link as itself, so it is rejected as not a regular file.
    if (::lstat(path.constData(), &st) != 0) {
        if (reason) *reason = QStringLiteral("Filen %1 finns inte.").arg(fileName);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (reason) *reason = QStringLiteral("%1 är ingen vanlig fil.").arg(fileName);
        return false;
    }
    // access() grants root everything, so here any set write bit decides; a mode of 0444 refuses.
    if (::geteuid() == 0) may = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    else may = ::access(path.constData(), W_OK) == 0;
    if (!may && reason) {
        const QString group = ZelFileGroupName(fileName);
        *reason = QStringLiteral("Du får inte ändra %1: bara medlemmar i gruppen %2 får det.").arg(fileName, group);
    }
    return may;
}

TZelSystemConfigFile::TZelSystemConfigFile(const QString& fileName, const QString& section)
    : mFileName(fileName), mSection(section) {}

QString TZelSystemConfigFile::Value(const QString& key, const QString& defaultValue) const {
    const QSettings file(mFileName, QSettings::IniFormat);
    // With section Db and key Host, this reads Db/Host.
    return file.value(mSection + u'/' + key, defaultValue).toString();
}

void TZelSystemConfigFile::Write(const QMap<QString, QString>& values) const {
    // QSettings writes the INI text (quoting what needs it) into a copy of
    // the file in a folder of our own; the copy's bytes then go into the file.
    QFile current(mFileName);
    // The whole current text is copied so that keys not in values survive.
    if (!current.open(QIODevice::ReadOnly))
        throw EZelError(QStringLiteral("Kan inte läsa %1: %2").arg(mFileName, current.errorString()));
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copy.conf"));
    {
        QFile copyFile(copy);
        if (!folder.isValid() || !copyFile.open(QIODevice::WriteOnly) || copyFile.write(current.readAll()) < 0)
            throw EZelError(QStringLiteral("Kan inte skriva en tillfällig fil för %1").arg(mFileName));
    }
    {
        QSettings settings(copy, QSettings::IniFormat);
        settings.beginGroup(mSection);
        for (auto it = values.begin(); it != values.end(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
        // sync writes the copy now, so status reports failures before the bytes are read back.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw EZelError(QStringLiteral("Kan inte skriva en tillfällig fil för %1").arg(mFileName));
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        throw EZelError(QStringLiteral("Kan inte skriva en tillfällig fil för %1").arg(mFileName));
    writeInPlace(mFileName, written.readAll());
}

void TZelSecretFile::Write(const QString& secret) const { writeInPlace(mFileName, secret.toUtf8()); }
