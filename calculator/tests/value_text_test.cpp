#include "value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ReadValue, ReadsTheLeadingNumber) {
    // clang-format off
    const struct { const char* text; double value; } rows[] = {
        {"", 0},
        {"3.000", 3},
        {"1.000", 1},
        {"   2.5", 2.5},
        {"\t\r\n 2.5", 2.5},
        {"\v2.5", 2.5},                // pasted texts may begin with a vertical tab
        {"\f2.5", 2.5},                // or a form feed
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
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("\"") + r.text + "\"");
        EXPECT_EQ(ReadValue(r.text), r.value);
    }
}

// A text as a trace shows it: a long one by its ends and its length.
std::string Shown(const std::string& text) {
    if (text.size() <= 40) return '"' + text + '"';
    return '"' + text.substr(0, 12) + "..." + text.substr(text.size() - 12) + "\", " + std::to_string(text.size()) +
           " characters";
}

TEST(ReadValue, ReadsNumbersBeyondADoubleAsInfinityOrZeroOfTheirSign) {
    const std::string zeros(400, '0');
    const std::string million_zeros(1'000'000, '0');
    // clang-format off
    const struct { std::string text; double value; bool negative; } rows[] = {
        {"1e309", kInf, false},
        {"-1e309", -kInf, true},
        {"1.8e308", kInf, false},
        {"1e99999999999999999999999", kInf, false},
        {"1e-400", 0, false},
        {"-1e-400", 0, true},
        {"0.0000001e-320", 0, false},
        {"1e-99999999999999999999999", 0, false},
        {"0e99999999999999999999999", 0, false},
        // Where the leading digit stands decides, not the exponent alone: long mantissas with an
        // exponent pointing the other way.
        {"0." + zeros + "1e10", 0, false},
        {"-0." + zeros + "1e10", 0, true},
        {"0.1" + zeros + "e310", kInf, false},
        {"-0.1" + zeros + "e310", -kInf, true},
        {"1" + zeros + "e-10", kInf, false},
        {"1." + zeros + "e-400", 0, false},
        {zeros + ".1e310", kInf, false},
        {"1" + million_zeros + "e-1000400", 0, false},
        {"-1" + million_zeros + "e-1000400", 0, true},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(Shown(r.text));
        const double v = ReadValue(r.text);
        EXPECT_EQ(v, r.value);
        EXPECT_EQ(std::signbit(v), r.negative);
    }
}

TEST(ReadValue, HandlesHugeTexts) {
    constexpr std::size_t kMillion = 1'000'000;
    // clang-format off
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
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ReadValue(r.text), r.value);
    }
}

TEST(FormatValue, WritesThreeDecimals) {
    // clang-format off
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
        {"tie 1023.9375", 1023.9375, "1023.938"},
        {"not a tie 0.03125", 0.03125, "0.031"},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatValue(r.value), r.text);
    }
}

double Below(double v) { return std::nextafter(v, 0.0); }
double Above(double v) { return std::nextafter(v, kInf); }

// Exact ties (odd sixteenths) exist up to 2^49, where the spacing of doubles reaches 1/16; from
// 2^43 on it is coarser than a thousandth, so the neighbours of a tie are far from it. Each row
// is checked with both signs.
TEST(FormatValue, RoundsExactTiesAwayFromZeroAtEveryMagnitude) {
    // clang-format off
    const struct { const char* name; double value; const char* text; } rows[] = {
        {"2^-10", std::ldexp(1, -10), "0.001"},
        {"3/16, below", Below(0.1875), "0.187"},
        {"3/16", 0.1875, "0.188"},
        {"3/16, above", Above(0.1875), "0.188"},
        {"2^0 + 1/16, below", Below(std::ldexp(1, 0) + 0.0625), "1.062"},
        {"2^0 + 1/16", std::ldexp(1, 0) + 0.0625, "1.063"},
        {"2^0 + 1/16, above", Above(std::ldexp(1, 0) + 0.0625), "1.063"},
        {"2^1 + 1/16, below", Below(std::ldexp(1, 1) + 0.0625), "2.062"},
        {"2^1 + 1/16", std::ldexp(1, 1) + 0.0625, "2.063"},
        {"2^1 + 1/16, above", Above(std::ldexp(1, 1) + 0.0625), "2.063"},
        {"2^10 + 1/16, below", Below(std::ldexp(1, 10) + 0.0625), "1024.062"},
        {"2^10 + 1/16", std::ldexp(1, 10) + 0.0625, "1024.063"},
        {"2^10 + 1/16, above", Above(std::ldexp(1, 10) + 0.0625), "1024.063"},
        {"2^20 + 1/16, below", Below(std::ldexp(1, 20) + 0.0625), "1048576.062"},
        {"2^20 + 1/16", std::ldexp(1, 20) + 0.0625, "1048576.063"},
        {"2^20 + 1/16, above", Above(std::ldexp(1, 20) + 0.0625), "1048576.063"},
        {"2^30 + 1/16, below", Below(std::ldexp(1, 30) + 0.0625), "1073741824.062"},
        {"2^30 + 1/16", std::ldexp(1, 30) + 0.0625, "1073741824.063"},
        {"2^30 + 1/16, above", Above(std::ldexp(1, 30) + 0.0625), "1073741824.063"},
        {"2^40 + 1/16, below", Below(std::ldexp(1, 40) + 0.0625), "1099511627776.062"},
        {"2^40 + 1/16", std::ldexp(1, 40) + 0.0625, "1099511627776.063"},
        {"2^40 + 1/16, above", Above(std::ldexp(1, 40) + 0.0625), "1099511627776.063"},
        {"2^43 + 1/16, below", Below(std::ldexp(1, 43) + 0.0625), "8796093022208.061"},
        {"2^43 + 1/16", std::ldexp(1, 43) + 0.0625, "8796093022208.063"},
        {"2^43 + 1/16, above", Above(std::ldexp(1, 43) + 0.0625), "8796093022208.064"},
        {"2^44 + 1/16, below", Below(std::ldexp(1, 44) + 0.0625), "17592186044416.059"},
        {"2^44 + 1/16", std::ldexp(1, 44) + 0.0625, "17592186044416.063"},
        {"2^44 + 1/16, above", Above(std::ldexp(1, 44) + 0.0625), "17592186044416.066"},
        {"2^47 + 1/16, below", Below(std::ldexp(1, 47) + 0.0625), "140737488355328.031"},
        {"2^47 + 1/16", std::ldexp(1, 47) + 0.0625, "140737488355328.063"},
        {"2^47 + 1/16, above", Above(std::ldexp(1, 47) + 0.0625), "140737488355328.094"},
        {"2^48 + 1/16, below", Below(std::ldexp(1, 48) + 0.0625), "281474976710656.000"},
        {"2^48 + 1/16", std::ldexp(1, 48) + 0.0625, "281474976710656.063"},
        {"2^48 + 1/16, above", Above(std::ldexp(1, 48) + 0.0625), "281474976710656.125"},
        {"1/16", 0.0625, "0.063"},
        {"2^49, below", Below(std::ldexp(1, 49)), "562949953421311.938"},
        {"2^49", std::ldexp(1, 49), "562949953421312.000"},
        {"2^49, above", Above(std::ldexp(1, 49)), "562949953421312.125"},
        {"2^50, below", Below(std::ldexp(1, 50)), "1125899906842623.875"},
        {"2^50", std::ldexp(1, 50), "1125899906842624.000"},
        {"2^50, above", Above(std::ldexp(1, 50)), "1125899906842624.250"},
        {"2^52, below", Below(std::ldexp(1, 52)), "4503599627370495.500"},
        {"2^52", std::ldexp(1, 52), "4503599627370496.000"},
        {"2^52, above", Above(std::ldexp(1, 52)), "4503599627370497.000"},
        {"2^53, below", Below(std::ldexp(1, 53)), "9007199254740991.000"},
        {"2^53", std::ldexp(1, 53), "9007199254740992.000"},
        {"2^53, above", Above(std::ldexp(1, 53)), "9007199254740994.000"},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatValue(r.value), r.text);
        EXPECT_EQ(FormatValue(-r.value), std::string("-") + r.text);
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
    const double samples[] = {0,    1.0 / 3,     -2.0 / 3,    11.0 / 3, 99.9996, 0.0625,
                              1e-7, 123456.7891, -98765.4321, 1e12 / 7, 3.0005,  7.9999999};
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
