// Where lokra-db's data sources lead: a DSN looked up in odbc.ini, or a
// connection string, which may name a DSN and override its values.
#include "LokraAdmin/Tools/lokra-db/DemoDataSource.h"

#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class DemoDataSource : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        QFile ini(folder->filePath("odbc.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Demo]\nDriver=PostgreSQL Unicode\nServername=db.example.org\nPort=6543\nDatabase=demo\n");
        ini.close();
        // unixODBC reads the user's file from ODBCINI and the system's from ODBCSYSINI.
        qputenv("ODBCINI", folder->filePath("odbc.ini").toUtf8());
        qputenv("ODBCSYSINI", folder->path().toUtf8());
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static inline QTemporaryDir* folder = nullptr;
};

TEST_F(DemoDataSource, ResolvesNamesAndConnectionStrings) {
    const struct {
        const char* source;
        const char* host;
        const char* port;
        const char* database;
    } cases[] = {
        {"Demo", "db.example.org", "6543", "demo"},
        {"DSN=Demo;Database=other", "db.example.org", "6543", "other"},
        {"Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=5432;Database={a;b}", "127.0.0.1", "5432", "a;b"},
        {"server=h; port = 1 ;db=x", "h", "1", "x"},
    };
    for (const auto& c : cases) {
        const TLokraDemoDataSource s = TLokraDemoDataSource::Resolve(QString::fromUtf8(c.source));
        EXPECT_EQ(s.Error, QString()) << c.source;
        EXPECT_EQ(s.Host, QString::fromUtf8(c.host)) << c.source;
        EXPECT_EQ(s.Port, QString::fromUtf8(c.port)) << c.source;
        EXPECT_EQ(s.Database, QString::fromUtf8(c.database)) << c.source;
    }
}

TEST_F(DemoDataSource, UnknownNameOrNoDatabaseIsAnError) {
    for (const char* source : {"NoSuchSource", "Servername=h;Port=1", "DSN=NoSuchSource"})
        EXPECT_FALSE(TLokraDemoDataSource::Resolve(QString::fromUtf8(source)).Error.isEmpty()) << source;
    // A password in a connection string never reaches the message.
    EXPECT_FALSE(TLokraDemoDataSource::Resolve("Servername=h;PWD=secret").Error.contains("secret"));
}
}  // namespace
