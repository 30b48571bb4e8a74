#pragma once
// A system service's configuration, kept where the system keeps it and
// edited without the service's account: an INI file that members of an
// administrators' group may write and the service reads, and a secret file
// (a password) that the group may write but only the service's account may
// read. Both exist already (the package makes them with their owners and
// modes); the program never creates, renames or re-owns them, it writes
// them in place, so that their owners and modes stay as the package set them.
#include <QMap>
#include <QString>

// Whether this process may write the file, and if not, why (in Swedish, for
// the user). Root may write anything: for root the file's own write bits
// decide, so that a file meant to be read-only stays so.
bool ZelMayWriteFile(const QString& fileName, QString* reason = nullptr);
// The group that owns the file (whose members may write it); empty when unknown.
QString ZelFileGroupName(const QString& fileName);
// The account that owns the file; empty when unknown.
QString ZelFileOwnerName(const QString& fileName);

class TZelSystemConfigFile {
public:
    // section: the INI group the values live in.
    TZelSystemConfigFile(const QString& fileName, const QString& section);

    const QString& FileName() const { return mFileName; }
    bool MayWrite(QString* reason = nullptr) const { return ZelMayWriteFile(mFileName, reason); }
    // The file's value, or the default when it has none or cannot be read.
    QString Value(const QString& key, const QString& defaultValue) const;
    // Sets the keys (others in the file stay) and writes the file in place.
    // Raises EZelError with the reason when it cannot.
    void Write(const QMap<QString, QString>& values) const;

private:
    QString mFileName;
    QString mSection;
};

class TZelSecretFile {
public:
    explicit TZelSecretFile(const QString& fileName) : mFileName(fileName) {}

    const QString& FileName() const { return mFileName; }
    bool MayWrite(QString* reason = nullptr) const { return ZelMayWriteFile(mFileName, reason); }
    // The account that may read the secret.
    QString ReaderName() const { return ZelFileOwnerName(mFileName); }
    // Replaces the secret (never read back). Raises EZelError with the reason.
    void Write(const QString& secret) const;

private:
    QString mFileName;
};
