/*
 * Finds and opens a reading's scanned form. ReadingPenFormFile turns backslashes in the stored
 * name into slashes. It resolves the name against the canonical folder of the setting
 * "PDFFilePath", which defaults to the current directory. A path is accepted only if it is a .pdf
 * inside that folder, both as named and after links are followed. Each refusal throws EZelError
 * with a message for the user. ShowReadingPenForm passes the result to the desktop's handler.
 */
#include "LokraAdmin/Review/Forms/ReadingPenForm.h"

#include "LokraAdmin/Records/DatabaseLokra.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelSettingsAccess.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// The added slash keeps "/x/forms2/a.pdf" from counting as inside "/x/forms". The folder itself
// never counts as inside.
bool inside(const QString& path, const QString& folder) { return path.startsWith(folder + u'/'); }
// Compares the suffix case-insensitively, so "Scan.PDF" passes.
bool isPdfName(const QString& path) { return QFileInfo(path).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0; }
}  // namespace

QString ReadingPenFormFile(const TReading& reading) {
    // Names written on Windows use backslashes.
    const QString name = QString(reading.ExternalFileName).replace(u'\\', u'/').trimmed();
    if (name.isEmpty()) throw EZelError(QStringLiteral("Det finns ingen kopplad blankett till denna avläsning"));
    const QString setting = TZelSettingKey<QString>{QStringLiteral("PDFFilePath"), QDir::currentPath()}.Read();
    // canonicalFilePath is empty for a folder that does not exist, which the next test reports.
    const QString folder = QFileInfo(setting).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw EZelError(QStringLiteral("Mappen för inlämnade blanketter \"%1\" finns inte").arg(setting));
    // An absolute name is kept as it is. cleanPath folds "..", so "../other/a.pdf" ends up outside
    // the folder and fails the test below.
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    const QString refused =
        QStringLiteral("Blanketten \"%1\" är ingen PDF-fil i mappen för inlämnade blanketter och öppnas inte")
            .arg(name);
    if (!inside(path, folder) || !isPdfName(path)) throw EZelError(refused);
    const QFileInfo file(path);
    if (!file.exists()) throw EZelError(QStringLiteral("Blanketten \"%1\" finns inte").arg(path));
    // A link may lead out of the folder, or to another kind of file.
    const QString target = file.canonicalFilePath();
    // The canonical path follows links, so the resolved file is checked again: inside the folder,
    // a regular file, and a .pdf.
    if (!inside(target, folder) || !QFileInfo(target).isFile() || !isPdfName(target)) throw EZelError(refused);
    return target;
}

void ShowReadingPenForm(const TReading& reading) {
    const QString file = ReadingPenFormFile(reading);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        throw EZelError(QStringLiteral("Blanketten \"%1\" kunde inte öppnas").arg(file));
}
