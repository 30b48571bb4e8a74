// The conversions of the typed edit control, in a Swedish locale.
#include "Zel/Component/ZelEditConversions.h"
#include "Zel/Core/ZelValues.h"

#include "tests/support/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>

namespace {
// SetUp gives each test the Swedish locale, and TearDown restores the C locale so later tests do
// not inherit it.
class ZelEditConversions : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The Swedish locale writes its digit groups with this no-break space, and reading accepts it as
// well as ordinary spaces.
const QString nbsp(QChar(0x00A0));
}  // namespace

// Empty text, a lone minus and blanks all read as -1. Spaces inside the digits are dropped, so " 1
// 234 " gives 1234. Letters, a comma, a double minus and a number beyond the int range are
// refused.
TEST_F(ZelEditConversions, TextToInteger) {
    // nullopt: refused with the control's message.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"", -1}, {"-", -1}, {"  ", -1}, {"0", 0}, {"42", 42}, {"-7", -7}, {" 1 234 ", 1234},
        {"1" + nbsp + "234", 1234}, {"12a", std::nullopt}, {"1,5", std::nullopt}, {"--1", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        if (expected) {
            EXPECT_EQ(ZelTextToInteger(text), *expected);
        } else {
            try {
                ZelTextToInteger(text);
                ADD_FAILURE() << "accepted";
            } catch (const EZelConvertError& e) {
                // The message quotes the text exactly as typed, surrounding blanks included.
                EXPECT_EQ(e.Message(), "'" + text + "' är inte ett giltigt heltal");
            }
        }
    }
}

// The comma is the decimal separator here, so "1,2,3", with two separators, is refused.
TEST_F(ZelEditConversions, TextToFloat) {
    const std::pair<QString, std::optional<double>> cases[] = {
        {"", -1.0}, {"-", -1.0}, {"1 234,5", 1234.5}, {"1" + nbsp + "234,5", 1234.5}, {"0,25", 0.25},
        {"-3,5", -3.5}, {"12", 12.0}, {"1,2,3", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        if (expected) {
            EXPECT_DOUBLE_EQ(ZelTextToFloat(text), *expected);
        } else {
            EXPECT_THROW(ZelTextToFloat(text), EZelConvertError);
        }
    }
}

// -1 is the null value and gives empty text unless it is forced: -1.0 with two decimals forced
// gives "-1,00". With no decimals, 1234567.891 rounds to 1 234 568.
TEST_F(ZelEditConversions, ValuesToText) {
    EXPECT_EQ(ZelIntegerToText(-1), "");
    EXPECT_EQ(ZelIntegerToText(0), "0");
    EXPECT_EQ(ZelIntegerToText(-2), "-2");
    const struct {
        double value;
        int decimals;
        bool forced;
        QString text;
    } floats[] = {
        {-1.0, 2, false, ""},
        {-1.0, 2, true, "-1,00"},
        {1234.5, 2, false, "1" + nbsp + "234,50"},
        {1234567.891, 0, false, "1" + nbsp + "234" + nbsp + "568"},
        {0.125, 3, false, "0,125"},
    };
    for (const auto& f : floats) {
        SCOPED_TRACE(f.value);
        EXPECT_EQ(ZelFloatToText(f.value, f.decimals, f.forced), f.text);
        // What is shown reads back as the value shown.
        if (!f.text.isEmpty()) {
            // Forcing keeps "-1,00" from turning empty on the second formatting, since that text
            // reads back as -1.
            EXPECT_EQ(ZelFloatToText(ZelTextToFloat(f.text), f.decimals, true), f.text);
        }
    }
}

// The null date maps to empty text and back; "2024-13-40", with month 13 and day 40, is refused
// with EZelConvertError.
TEST_F(ZelEditConversions, DateTimes) {
    EXPECT_EQ(ZelDateTimeToText(NullDate()), "");
    EXPECT_EQ(ZelTextToDateTime(""), NullDate());
    const QDateTime value = ZelDateTime(2024, 5, 17, 13, 45);
    EXPECT_EQ(ZelDateTimeToText(value), "2024-05-17 13:45");
    EXPECT_EQ(ZelTextToDateTime(ZelDateTimeToText(value)), value);
    EXPECT_THROW(ZelTextToDateTime("2024-13-40"), EZelConvertError);
}
