#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelVersionName.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ZelVersionName, ComparesNumbersPartByPartAndOtherTextsAsText) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"2.1", "2.0", 1},       {"2.1", "2.1", 0},        {"2.1", "2.2", -1},
        {"1.10.0", "1.9.0", 1},  {"10.0", "9.0", 1},       {"2.1", "2.1.0", 0},
        {"2.1.1", "2.1", 1},     {"02.1", "2.1", 0},       {"1.0.0", "0.0.0", 1},
        {"99999999999999999999.1", "99999999999999999998.9", 1},
        // Not versions: plain text, as published names always compared.
        {"2.1-beta", "2.1", 1},  {"abc", "abd", -1},       {"", "1.0", -1},
        {"1..0", "1.0", -1},     {"10.0b", "9.0", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareVersionNames(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected)
            << c.a << " vs " << c.b;
        EXPECT_EQ(CompareVersionNames(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.expected)
            << c.b << " vs " << c.a;
    }
}

TEST(ZelFileVersion, ReadsTheVersionAFileCarriesWithoutRunningIt) {
    QTemporaryDir folder;
    const auto file = [&](const char* name, const QByteArray& content) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    };
    // A marker across the boundary of the pieces the file is read in.
    const QByteArray padding((1 << 20) - 20, 'x');
    EXPECT_EQ(GetFileVersionText(file("boundary", padding + FileVersionMarker("2.10.3") + "tail")), "2.10.3");
    // Put together at run time, so that this test program does not carry a version of its own.
    const QByteArray prefix = QByteArray("ZEL_FILE_") + "VERSION=";
    EXPECT_EQ(GetFileVersionText(file("script", "#!/bin/sh\n# " + prefix + "\n# " + prefix + "1.4\n")), "1.4");
    EXPECT_EQ(GetFileVersionText(file("none", "\x7f" "ELF no version here")), "");
    EXPECT_EQ(GetFileVersionText(folder.filePath("missing")), "");
    EXPECT_EQ(GetFileVersionText(), GetProgramVersion());
    // The running program carries its own version for the next copy to read.
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/proc/self/exe")), GetProgramVersion());
}
