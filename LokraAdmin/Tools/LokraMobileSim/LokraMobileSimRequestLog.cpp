/*
 * Keeps every entry in memory, and copies it to the file only when Open has succeeded.
 */
#include "LokraAdmin/Tools/LokraMobileSim/LokraMobileSimRequestLog.h"

#include <QJsonDocument>

bool TLokraMobileSimRequestLog::Open(const QString& fileName, QString& error) {
    mFile.setFileName(fileName);
    // Opens for appending rather than truncating, so an existing file keeps the lines of earlier
    // runs.
    if (mFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return true;
    error = mFile.errorString();
    return false;
}

void TLokraMobileSimRequestLog::Append(const QJsonObject& entry) {
    mEntries.append(entry);
    if (!mFile.isOpen()) return;
    mFile.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    mFile.flush();
}
