#pragma once
// Every request the simulator receives, in order: kept in memory for the
// admin endpoint and, when a file is given, appended to it as JSON lines
// (flushed line by line, so a test can read it while the simulator runs).
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

class TLokraMobileSimRequestLog {
public:
    bool Open(const QString& fileName, QString& error);
    void Append(const QJsonObject& entry);
    const QJsonArray& Entries() const { return mEntries; }

private:
    QJsonArray mEntries;
    QFile mFile;
};
