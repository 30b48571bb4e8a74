/*
 * Checks the command-line lookup. InitCommandLine sets the argument words, and
 * AddCommandLineParameters appends more words split at blanks. HasCommandLineSwitch and
 * GetCommandLineValue then search those words. A switch is a word starting with / or -, matched to
 * the name without regard to case. Its value is the following word, unless that word is missing or
 * is itself a switch.
 */
#include "Zel/Core/ZelCommandLine.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// An empty added string means AddCommandLineParameters is not called for the case.
struct SwitchCase {
    const char* name;
    QStringList arguments;
    QString added;
    QString switchName;
    bool present;
    QString value;  // with default "DEF"
};

class CommandLineTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineTest, SwitchAndValue) {
    const SwitchCase& c = GetParam();
    InitCommandLine(c.arguments);
    if (!c.added.isEmpty()) AddCommandLineParameters(c.added);
    EXPECT_EQ(HasCommandLineSwitch(c.switchName), c.present);
    EXPECT_EQ(GetCommandLineValue(c.switchName, QStringLiteral("DEF")), c.value);
}

// A present switch without a value yields an empty string, not the default; "DEF" comes back only
// when the switch is absent. When both forms occur, the / form is found first, so -dsn A /dsn B
// gives B. Within one form the first match wins.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineTest,
    ::testing::Values(
        SwitchCase{"absent", {"/odbc"}, {}, "dsn", false, "DEF"},
        SwitchCase{"slash", {"/dsn", "Test"}, {}, "dsn", true, "Test"},
        SwitchCase{"dash", {"-dsn", "Test"}, {}, "dsn", true, "Test"},
        SwitchCase{"case", {"/DSN", "Test"}, {}, "dsn", true, "Test"},
        SwitchCase{"name case", {"/dsn", "Test"}, {}, "DsN", true, "Test"},
        SwitchCase{"missing value at end", {"/dsn"}, {}, "dsn", true, ""},
        SwitchCase{"value is a switch", {"/dsn", "/odbc"}, {}, "dsn", true, ""},
        SwitchCase{"value is a dash switch", {"/dsn", "-odbc"}, {}, "dsn", true, ""},
        SwitchCase{"following switch still counts", {"/dsn", "/odbc"}, {}, "odbc", true, ""},
        SwitchCase{"slash form found first", {"-dsn", "A", "/dsn", "B"}, {}, "dsn", true, "B"},
        SwitchCase{"first match wins", {"/dsn", "A", "/dsn", "B"}, {}, "dsn", true, "A"},
        SwitchCase{"prefix is not a match", {"/dsnx", "A"}, {}, "dsn", false, "DEF"},
        SwitchCase{"bare name is not a switch", {"dsn", "A"}, {}, "dsn", false, "DEF"},
        SwitchCase{"added split at blanks", {}, "/host  h:80/ /path p", "path", true, "p"},
        SwitchCase{"added after arguments", {"/x"}, "/AutoCreateNewUser /AdminCheck", "AdminCheck", true, ""}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) {
        // gtest test names allow only letters, digits and underscores, so "missing value at end"
        // becomes missing_value_at_end.
        std::string n = p.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Runs of blanks, including leading and trailing ones, produce no empty words.
TEST(CommandLine, AddSkipsEmptyWords) {
    InitCommandLine({});
    AddCommandLineParameters(QStringLiteral("  a   b "));
    EXPECT_EQ(CommandLineParameters(), (QStringList{"a", "b"}));
}
}  // namespace
