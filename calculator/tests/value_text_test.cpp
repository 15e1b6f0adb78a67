#include "value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReadValue, ReadsTheLeadingNumber) {
    const struct { const char* text; double value; } rows[] = {
        {"", 0},
        {"3.000", 3},
        {"1.000", 1},
        {"   2.5", 2.5},
        {"\t\r\n 2.5", 2.5},
        {"10k", 10},
        {"10 kOhm", 10},
        {"1,5", 1},
        {"1 000", 1},
        {"2.5e2", 250},
        {"2.5E2", 250},
        {"2.5e+2", 250},
        {"25e-1", 2.5},
        {"2e", 2},
        {"2e+", 2},
        {"2e-x", 2},
        {"2.5.6", 2.5},
        {"-4", -4},
        {"+7", 7},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"007", 7},
        {"0.1", 0.1},
        {"letters", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"-.", 0},
        {"e5", 0},
        {"--5", 0},
        {"- 5", 0},
        {"0x1A", 0},
        {"inf", 0},
        {"nan", 0},
        {"Infinity", 0},
        {"\xC2\xA0" "5", 0},           // a no-break space is not a blank
        {"\xE2\x88\x92" "5", 0},       // nor is the minus sign a hyphen-minus
        {"\xEF\xBC\x95", 0},           // a fullwidth digit is not a digit
        {"5\xC2\xB5" "F", 5},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.text + "\"");
        EXPECT_EQ(ReadValue(r.text), r.value);
    }
}

TEST(ReadValue, ReadsNumbersBeyondADoubleAsInfinityOrZeroOfTheirSign) {
    const struct { const char* text; double value; bool negative; } rows[] = {
        {"1e309", kInf, false},
        {"-1e309", -kInf, true},
        {"1.8e308", kInf, false},
        {"1e99999999999999999999999", kInf, false},
        {"1e-400", 0, false},
        {"-1e-400", 0, true},
        {"0.0000001e-320", 0, false},
        {"1e-99999999999999999999999", 0, false},
        {"0e99999999999999999999999", 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const double v = ReadValue(r.text);
        EXPECT_EQ(v, r.value);
        EXPECT_EQ(std::signbit(v), r.negative);
    }
}

TEST(ReadValue, HandlesHugeTexts) {
    constexpr std::size_t kMillion = 1'000'000;
    const struct { const char* name; std::string text; double value; } rows[] = {
        {"a million blanks, then 5", std::string(kMillion, ' ') + "5", 5},
        {"a million letters", std::string(kMillion, 'x'), 0},
        {"a million digits", std::string(kMillion, '9'), kInf},
        {"a million zeros, then 42", std::string(kMillion, '0') + "42", 42},
        {"one, a million zeros, e-1000000", "1" + std::string(kMillion, '0') + "e-1000000", 1},
        {"point, a million zeros, 1", "0." + std::string(kMillion, '0') + "1", 0},
        {"2.5 and a million decimals", "2.5" + std::string(kMillion, '0') + "1k", 2.5},
        {"a million-digit exponent", "1e" + std::string(kMillion, '9'), kInf},
        {"3 and a million signs", "3" + std::string(kMillion, '-'), 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ReadValue(r.text), r.value);
    }
}

TEST(FormatValue, WritesThreeDecimals) {
    const struct { const char* name; double value; const char* text; } rows[] = {
        {"three", 3, "3.000"},
        {"a third", 1.0 / 3, "0.333"},
        {"five and a half", 5.5, "5.500"},
        {"eleven", 11, "11.000"},
        {"eleven thirds", 11.0 / 3, "3.667"},
        {"minus one", -1, "-1.000"},
        {"below half a unit", 0.0004, "0.000"},
        {"carry into the integer part", 99.9996, "100.000"},
        {"five integer digits", 12345.678, "12345.678"},
        {"ten to the fifteenth", 1e15, "1000000000000000.000"},
        {"two to the sixtieth", 0x1p60, "1152921504606846976.000"},
        {"zero", 0, "0.000"},
        {"negative zero", -0.0, "0.000"},
        {"negative, rounds to zero", -0.0004, "0.000"},
        {"negative, rounds away from zero", -0.0006, "-0.001"},
        {"smallest subnormal", 4.9406564584124654e-324, "0.000"},
        // Binary values just beside a decimal tie round by their true value.
        {"0.0005 lies above the tie", 0.0005, "0.001"},
        {"1.0005 lies below the tie", 1.0005, "1.000"},
        // Exact ties round away from zero.
        {"tie 0.0625", 0.0625, "0.063"},
        {"tie -0.0625", -0.0625, "-0.063"},
        {"tie 2.0625", 2.0625, "2.063"},
        {"tie 0.1875", 0.1875, "0.188"},
        {"tie 1023.9995", 1023.9375, "1023.938"},
        {"not a tie 0.03125", 0.03125, "0.031"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatValue(r.value), r.text);
    }
}

TEST(FormatValue, WritesTheLargestDoubleInFull) {
    const std::string text = FormatValue(std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 309u + 4u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_EQ(text.substr(309), ".000");
    EXPECT_EQ(FormatValue(-std::numeric_limits<double>::max()), "-" + text);
}

TEST(FormatValue, ReadsBackAsTheRoundedValue) {
    const double samples[] = {0, 1.0 / 3, -2.0 / 3, 11.0 / 3, 99.9996, 0.0625, 1e-7,
                              123456.7891, -98765.4321, 1e12 / 7, 3.0005, 7.9999999};
    for (double v : samples) {
        SCOPED_TRACE(v);
        const std::string text = FormatValue(v);
        EXPECT_NEAR(ReadValue(text), v, 0.0005 + 1e-12 * std::abs(v));
        EXPECT_EQ(FormatValue(ReadValue(text)), text);
    }
}

TEST(FormatValue, ReusesTheCapacityOfItsTarget) {
    std::string out;
    out.reserve(64);
    const char* storage = out.data();
    FormatValue(-12.3456, out);
    EXPECT_EQ(out, "-12.346");
    EXPECT_EQ(out.data(), storage);
}

}  // namespace
