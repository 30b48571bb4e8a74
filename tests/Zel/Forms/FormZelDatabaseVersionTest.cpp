/*
 * Checks that ReadDatabaseVersions, read through the program connection, lists each VersionInfo
 * structure by name as "Major.Minor", names an unknown code by its number and leaves out code 2.
 * It also checks that TFormZelAbout::ProgramDateText turns an ISO date into the locale's short
 * date and any other text into a fixed message.
 */
#include "Zel/Forms/FormZelAbout.h"
#include "Zel/Forms/FormZelDatabaseVersion.h"

#include "tests/support/ProductTestDatabases.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(FormZelDatabaseVersion, ListsTheStructuresOfVersionInfoByName) {
    const TProductTestDatabases database(QStringLiteral("dbversion"));
    database.Execute(QStringLiteral("update VersionInfo set Major=2, Minor=1 where VersionCode=18;"
                                    "insert into VersionInfo values (2,0,9,9),(40,0,1,0)"));
    ASSERT_TRUE(database.ConnectAsProgram());
    const auto versions = ReadDatabaseVersions();
    // Returns "saknas" for a name the list lacks, so a missing structure fails the comparison
    // instead of reading past the list.
    const auto find = [&](const QString& name) {
        for (const auto& [n, v] : versions)
            if (n == name) return v;
        return QStringLiteral("saknas");
    };
    EXPECT_EQ(find(QStringLiteral("Lokra")), QStringLiteral("2.1"));
    EXPECT_EQ(find(QStringLiteral("Okänd databasstrukturkod: 40")), QStringLiteral("1.0"));
    EXPECT_EQ(find(QStringLiteral("ZelCommon")).count(u'.'), 1);
    for (const auto& [name, version] : versions) EXPECT_NE(version, QStringLiteral("9.9")) << "code 2 is not listed";
}

TEST(FormZelAbout, ShowsTheBuildDateOrSaysThereIsNone) {
    EXPECT_EQ(TFormZelAbout::ProgramDateText(QStringLiteral("2024-03-05")),
              QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(TFormZelAbout::ProgramDateText(QStringLiteral("okänt")), QStringLiteral("Hittar inget datum"));
}
