/*
 * Checks ZelFormat, which fills printf-like specifiers from a QVariantList, and the variadic
 * Format, which takes its arguments directly.
 */
#include "Zel/Core/ZelFormat.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

// %0:s reuses argument 0, %% gives one percent sign, and 2.25 with %.1f gives 2.3. A specifier
// with no argument left stays as written, and so does a lone % with no specifier after it.
TEST(ZelFormat, Specifiers) {
    struct Case {
        QString format;
        QVariantList args;
        QString expected;
    } cases[] = {
        {"select %s from %s where %s=%d", {"a", "T", "K", 42}, "select a from T where K=42"},
        {"Kan inte logga in i Kvarn via (%s,%s,%s)", {"Kvarn", "u", "p"}, "Kan inte logga in i Kvarn via (Kvarn,u,p)"},
        {"%0:s or %0:s", {"x"}, "x or x"},
        {"%d%%", {125}, "125%"},
        {"%.1f", {2.25}, "2.3"},
        {"%.2f", {-0.5}, "-0.50"},
        {"Felkod=%d", {-1}, "Felkod=-1"},
        {"%s and %s", {"one"}, "one and %s"},
        {"100 % sure", {}, "100 % sure"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZelFormat(c.format, c.args), c.expected) << c.format.toStdString();
}

TEST(ZelFormat, VariadicForm) {
    EXPECT_EQ(Format(QStringLiteral("%s=%d"), QStringLiteral("ZelUserID"), 7), QStringLiteral("ZelUserID=7"));
}
