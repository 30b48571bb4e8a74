/*
 * Resolves a data source string into host, port and database for libpq. A plain name is looked up
 * as a DSN in odbc.ini through the ODBC installer call. A string containing '=' is parsed as a
 * connection string; the DSN it names, if any, is looked up first, and the string's own keys then
 * override those values. Error is set when no database can be found.
 */
#include "LokraAdmin/Tools/lokra-db/DemoDataSource.h"

#include <QMap>
#include <QStringList>

#include <odbcinst.h>

namespace {
// The keywords psqlODBC accepts for each value.
const QStringList kHostKeys = {QStringLiteral("servername"), QStringLiteral("server")};
const QStringList kPortKeys = {QStringLiteral("port")};
const QStringList kDatabaseKeys = {QStringLiteral("database"), QStringLiteral("db")};

QString profileValue(const QString& dsn, const QString& key) {
    // A missing key returns the empty default, so its length is 0 and the result a null string.
    // Values longer than the buffer are cut short.
    char buffer[512] = {};
    const QByteArray section = dsn.toUtf8(), entry = key.toUtf8();
    const int length = SQLGetPrivateProfileString(section.constData(), entry.constData(), "", buffer,
                                                  int(sizeof buffer), "odbc.ini");
    return length > 0 ? QString::fromUtf8(buffer, length) : QString();
}

// Keys are tried in list order, each in three spellings, such as "servername", "Servername" and
// "SERVERNAME"; the first non-empty value wins.
QString dsnValue(const QString& dsn, const QStringList& keys) {
    for (const QString& key : keys) {
        // odbc.ini spells the keys as it likes ("Servername", "ServerName").
        for (const QString& spelling : {key, key.left(1).toUpper() + key.mid(1), key.toUpper()}) {
            const QString value = profileValue(dsn, spelling);
            if (!value.isEmpty()) return value;
        }
    }
    return QString();
}

// "a=1;b={x;y}" into lower-case keys and values (braces removed).
QMap<QString, QString> connectionStringPairs(const QString& text) {
    QMap<QString, QString> pairs;
    int i = 0;
    while (i < text.size()) {
        const int equals = text.indexOf(u'=', i);
        if (equals < 0) break;
        const QString key = text.mid(i, equals - i).trimmed().toLower();
        QString value;
        int j = equals + 1;
        if (j < text.size() && text[j] == u'{') {
            const int close = text.indexOf(u'}', j);
            // A braced value keeps its semicolons and is not trimmed. In "b={x;y};c=1" the value
            // of b is "x;y", and parsing goes on after the ';' that follows the brace. Without a
            // closing brace the value runs to the end.
            value = text.mid(j + 1, (close < 0 ? text.size() : close) - j - 1);
            j = close < 0 ? text.size() : close + 1;
            const int semicolon = text.indexOf(u';', j);
            j = semicolon < 0 ? text.size() : semicolon + 1;
        } else {
            const int semicolon = text.indexOf(u';', j);
            value = text.mid(j, (semicolon < 0 ? text.size() : semicolon) - j).trimmed();
            j = semicolon < 0 ? text.size() : semicolon + 1;
        }
        pairs.insert(key, value);
        i = j;
    }
    return pairs;
}

// The first key present wins, in the order the list gives.
QString firstOf(const QMap<QString, QString>& pairs, const QStringList& keys) {
    for (const QString& key : keys)
        if (pairs.contains(key)) return pairs.value(key);
    return QString();
}
}  // namespace

TLokraDemoDataSource TLokraDemoDataSource::Resolve(const QString& dataSource) {
    TLokraDemoDataSource source;
    QMap<QString, QString> pairs;
    QString dsn = dataSource;
    // Any '=' makes the string a connection string; its "dsn" key, lower-cased by the parser,
    // names the DSN to look up.
    if (dataSource.contains(u'=')) {
        pairs = connectionStringPairs(dataSource);
        dsn = pairs.value(QStringLiteral("dsn"));
    }
    if (!dsn.isEmpty()) {
        source.Host = dsnValue(dsn, kHostKeys);
        source.Port = dsnValue(dsn, kPortKeys);
        source.Database = dsnValue(dsn, kDatabaseKeys);
        // A DSN that is missing or names no database is an error, unless the connection string
        // carries a "database" key of its own.
        if (source.Database.isEmpty() && !pairs.contains(QStringLiteral("database"))) {
            source.Error = QStringLiteral("data source %1 not found (or names no database)").arg(dsn);
            return source;
        }
    }
    // Non-empty connection string values override the ones read from the DSN.
    if (const QString host = firstOf(pairs, kHostKeys); !host.isEmpty()) source.Host = host;
    if (const QString port = firstOf(pairs, kPortKeys); !port.isEmpty()) source.Port = port;
    if (const QString database = firstOf(pairs, kDatabaseKeys); !database.isEmpty()) source.Database = database;
    // A connection string without a DSN has to name a database itself.
    if (source.Database.isEmpty()) source.Error = QStringLiteral("the connection string names no database");
    return source;
}
