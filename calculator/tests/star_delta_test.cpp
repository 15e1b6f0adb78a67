#include "star_delta.h"

#include "value_text.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Cause = ConversionError::Cause;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

DeltaValues DeltaOf(ElementType type, const YValues& y) {
    const auto result = CalculateDelta(type, y);
    EXPECT_TRUE(std::holds_alternative<DeltaValues>(result));
    return std::holds_alternative<DeltaValues>(result) ? std::get<DeltaValues>(result) : DeltaValues{};
}

YValues YOf(ElementType type, const DeltaValues& d) {
    const auto result = CalculateY(type, d);
    EXPECT_TRUE(std::holds_alternative<YValues>(result));
    return std::holds_alternative<YValues>(result) ? std::get<YValues>(result) : YValues{};
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The tables below hold rows of both conversions: CalculateDelta reads Y arms, CalculateY delta
// sides, and either outcome's values are taken in the order 1, 2, 3.
enum class Toward { Delta, Y };
constexpr auto ToDelta = Toward::Delta;
constexpr auto ToY = Toward::Y;

std::variant<std::array<double, 3>, ConversionError> Calculate(ElementType type, Toward toward, const double (&in)[3]) {
    if (toward == ToDelta) {
        const auto result = CalculateDelta(type, {in[0], in[1], in[2]});
        if (const auto* error = std::get_if<ConversionError>(&result)) return *error;
        const auto [d1, d2, d3] = std::get<DeltaValues>(result);
        return std::array{d1, d2, d3};
    }
    const auto result = CalculateY(type, {in[0], in[1], in[2]});
    if (const auto* error = std::get_if<ConversionError>(&result)) return *error;
    const auto [y1, y2, y3] = std::get<YValues>(result);
    return std::array{y1, y2, y3};
}

TEST(CalculateDelta, MatchesHandWorkedCases) {
    // clang-format off
    const struct { const char* name; ElementType type; YValues y; DeltaValues d; } rows[] = {
        {"resistor 1 1 1", ElementType::Resistor, {1, 1, 1}, {3, 3, 3}},
        {"resistor 1 2 1", ElementType::Resistor, {1, 2, 1}, {2.5, 5, 5}},
        {"resistor 1 2 3", ElementType::Resistor, {1, 2, 3}, {5.5, 11, 11.0 / 3}},
        {"resistor 10 20 30", ElementType::Resistor, {10, 20, 30}, {55, 110, 110.0 / 3}},
        {"resistor negative arm", ElementType::Resistor, {-1, 2, 3}, {0.5, -1, 1.0 / 3}},
        {"inductor 1 2 3", ElementType::Inductor, {1, 2, 3}, {5.5, 11, 11.0 / 3}},
        {"capacitor 1 1 1", ElementType::Capacitor, {1, 1, 1}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {"capacitor 1 2 3", ElementType::Capacitor, {1, 2, 3}, {0.5, 1, 1.0 / 3}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const DeltaValues got = DeltaOf(r.type, r.y);
        EXPECT_DOUBLE_EQ(got.d1, r.d.d1);
        EXPECT_DOUBLE_EQ(got.d2, r.d.d2);
        EXPECT_DOUBLE_EQ(got.d3, r.d.d3);
    }
}

TEST(CalculateY, MatchesHandWorkedCases) {
    // clang-format off
    const struct { const char* name; ElementType type; DeltaValues d; YValues y; } rows[] = {
        {"resistor 3 3 3", ElementType::Resistor, {3, 3, 3}, {1, 1, 1}},
        {"resistor 10 20 30", ElementType::Resistor, {10, 20, 30}, {5, 10, 10.0 / 3}},
        {"resistor 5.5 11 11/3", ElementType::Resistor, {5.5, 11, 11.0 / 3}, {1, 2, 3}},
        {"inductor 10 20 30", ElementType::Inductor, {10, 20, 30}, {5, 10, 10.0 / 3}},
        {"capacitor 3 3 3", ElementType::Capacitor, {3, 3, 3}, {9, 9, 9}},
        {"capacitor 0.5 1 1/3", ElementType::Capacitor, {0.5, 1, 1.0 / 3}, {1, 2, 3}},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const YValues got = YOf(r.type, r.d);
        EXPECT_DOUBLE_EQ(got.y1, r.y.y1);
        EXPECT_DOUBLE_EQ(got.y2, r.y.y2);
        EXPECT_DOUBLE_EQ(got.y3, r.y.y3);
    }
}

// With 0.2, 0.5 and 2.6 every other grouping of the pair sum, and of the plain sum, rounds
// differently from ((a*b) + (a*c)) + (b*c) and (a + b) + c, so these bits pin the order.
TEST(Conversion, IsBitExactInTheFixedOrderOfOperations) {
    const double a = 0.2, b = 0.5, c = 2.6;
    const double pair_sum_quotients[] = {0x1.eb851eb851eb8p+1, 0x1.3333333333333p+3, 0x1.7a17a17a17a17p-1};
    const double product_over_sum[] = {0x1.42b7142b7142cp-3, 0x1.9364d9364d937p-2, 0x1.f07c1f07c1f09p-6};

    const DeltaValues rd = DeltaOf(ElementType::Resistor, {a, b, c});
    const DeltaValues ld = DeltaOf(ElementType::Inductor, {a, b, c});
    const DeltaValues cd = DeltaOf(ElementType::Capacitor, {a, b, c});
    const YValues ry = YOf(ElementType::Resistor, {a, b, c});
    const YValues ly = YOf(ElementType::Inductor, {a, b, c});
    const YValues cy = YOf(ElementType::Capacitor, {a, b, c});
    // clang-format off
    const struct { const char* name; double got[3]; const double* want; } rows[] = {
        {"resistor delta", {rd.d1, rd.d2, rd.d3}, pair_sum_quotients},
        {"inductor delta", {ld.d1, ld.d2, ld.d3}, pair_sum_quotients},
        {"capacitor y", {cy.y1, cy.y2, cy.y3}, pair_sum_quotients},
        {"resistor y", {ry.y1, ry.y2, ry.y3}, product_over_sum},
        {"inductor y", {ly.y1, ly.y2, ly.y3}, product_over_sum},
        {"capacitor delta", {cd.d1, cd.d2, cd.d3}, product_over_sum},
    };
    // clang-format on
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Bits(r.got[k]), Bits(r.want[k])) << "output " << k + 1;
    }
}

// Results whose shown digits change when the arithmetic is not done as written: where a
// product and a sum are fused into one multiply-add (arm64, POWER, IBM Z, RISC-V, x86-64-v3),
// or where intermediates are kept in 80-bit x87 registers (32-bit x86 without SSE2). Each is one
// ulp away from a rounding boundary of the third decimal.
struct ShownRow {
    std::string name;
    ElementType type;
    Toward toward;
    double in[3];
    std::array<const char*, 3> shown;
};

void PrintTo(const ShownRow& row, std::ostream* out) { *out << row.name; }

class EveryOperationRounds : public testing::TestWithParam<ShownRow> {};

TEST_P(EveryOperationRounds, ShowsTheDigitsOfTheFixedOrder) {
    const ShownRow& r = GetParam();
    const auto result = Calculate(r.type, r.toward, r.in);
    ASSERT_TRUE((std::holds_alternative<std::array<double, 3>>(result)));
    const auto& values = std::get<std::array<double, 3>>(result);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(FormatValue(values[k]), r.shown[k]) << "output " << k + 1;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    ShownDigits, EveryOperationRounds,
    testing::Values(
        // Fused: the pair sum's last step becomes fma(b, c, a*b + a*c), and 0.2125 shows as 0.212.
        ShownRow{"ResistorDeltaFusedPairSum", ElementType::Resistor, ToDelta, {0.1, 0.1, 0.8},
                 {"1.700", "1.700", "0.213"}},
        // Fused and x87 alike.
        ShownRow{"CapacitorYFusedPairSum", ElementType::Capacitor, ToY, {92, 62.1, 64.3},
                 {"251.559", "169.802", "242.952"}},
        // x87: the pair sum, and the product over the sum, each rounded twice.
        ShownRow{"InductorDeltaWidePairSum", ElementType::Inductor, ToDelta, {5.32, 6.72, 89.7},
                 {"166.033", "209.725", "12.439"}},
        ShownRow{"ResistorYWideProductOverSum", ElementType::Resistor, ToY, {0.528, 0.590, -0.646},
                 {"-0.723", "-0.808", "0.660"}},
        ShownRow{"CapacitorDeltaWideProductOverSum", ElementType::Capacitor, ToDelta, {-841, 88.2, 820},
                 {"-10262.202", "1076.250", "-1103.812"}}),
    [](const testing::TestParamInfo<ShownRow>& info) { return info.param.name; });
// clang-format on

TEST(Conversion, InductorIsBitForBitResistor) {
    const double samples[][3] = {
        {0.1, 0.2, 0.3}, {1e-150, 3e150, 7.25}, {-0.7, 1.3, 2.9e-3}, {123456.789, 0.000321, 42}, {1e150, 1e150, 1e150}};
    for (const auto& s : samples) {
        SCOPED_TRACE(std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]));
        const auto rd = CalculateDelta(ElementType::Resistor, {s[0], s[1], s[2]});
        const auto ld = CalculateDelta(ElementType::Inductor, {s[0], s[1], s[2]});
        ASSERT_TRUE(std::holds_alternative<DeltaValues>(rd));
        const auto [r1, r2, r3] = std::get<DeltaValues>(rd);
        const auto [l1, l2, l3] = std::get<DeltaValues>(ld);
        EXPECT_EQ(Bits(r1), Bits(l1));
        EXPECT_EQ(Bits(r2), Bits(l2));
        EXPECT_EQ(Bits(r3), Bits(l3));
        const auto ry = std::get<YValues>(CalculateY(ElementType::Resistor, {s[0], s[1], s[2]}));
        const auto ly = std::get<YValues>(CalculateY(ElementType::Inductor, {s[0], s[1], s[2]}));
        EXPECT_EQ(Bits(ry.y1), Bits(ly.y1));
        EXPECT_EQ(Bits(ry.y2), Bits(ly.y2));
        EXPECT_EQ(Bits(ry.y3), Bits(ly.y3));
    }
}

TEST(Conversion, DirectionsAreInverses) {
    for (ElementType type : {ElementType::Resistor, ElementType::Inductor, ElementType::Capacitor}) {
        SCOPED_TRACE(static_cast<int>(type));
        const YValues y{4.7, 22, 0.33};
        const YValues back = YOf(type, DeltaOf(type, y));
        EXPECT_NEAR(back.y1, y.y1, 1e-12 * y.y1);
        EXPECT_NEAR(back.y2, y.y2, 1e-12 * y.y2);
        EXPECT_NEAR(back.y3, y.y3, 1e-12 * y.y3);
    }
}

struct FailureRow {
    std::string name;
    ElementType type;
    Toward toward;
    double in[3];
    ConversionError error;
};

// ctest and failure reports name a row by its name, not by its bytes.
void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

class ConversionFailure : public testing::TestWithParam<FailureRow> {};

TEST_P(ConversionFailure, YieldsTheCauseAndNoValues) {
    const FailureRow& r = GetParam();
    const auto result = Calculate(r.type, r.toward, r.in);
    ASSERT_TRUE(std::holds_alternative<ConversionError>(result));
    EXPECT_EQ(std::get<ConversionError>(result), r.error);
}

constexpr ConversionError Zero(int input) { return {Cause::ZeroValue, input}; }
constexpr ConversionError Beyond(int input) { return {Cause::InputOutOfRange, input}; }
constexpr ConversionError NearZero(int input) { return {Cause::NearZeroValue, input}; }
constexpr ConversionError kZeroSum{Cause::ZeroSum};
constexpr ConversionError kTooLarge{Cause::TooLarge};
constexpr ConversionError kNearZeroSum{Cause::NearZeroSum};
constexpr auto R = ElementType::Resistor;
constexpr auto L = ElementType::Inductor;
constexpr auto C = ElementType::Capacitor;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Failures, ConversionFailure,
    testing::Values(
        // Zero divisors: the lowest-numbered zero is named.
        FailureRow{"ResistorDeltaY2Zero", R, ToDelta, {1, 0, 3}, Zero(2)},
        FailureRow{"ResistorDeltaY1Zero", R, ToDelta, {0, 2, 3}, Zero(1)},
        FailureRow{"ResistorDeltaY3Zero", R, ToDelta, {1, 2, 0}, Zero(3)},
        FailureRow{"ResistorDeltaNegativeZero", R, ToDelta, {1, -0.0, 3}, Zero(2)},
        FailureRow{"ResistorDeltaAllZero", R, ToDelta, {0, 0, 0}, Zero(1)},
        FailureRow{"ResistorDeltaY2AndY3Zero", R, ToDelta, {1, 0, 0}, Zero(2)},
        FailureRow{"ResistorDeltaZeroBeforeOverflow", R, ToDelta, {1e300, 0, 1e300}, Zero(2)},
        FailureRow{"InductorDeltaY1Zero", L, ToDelta, {0, 2, 3}, Zero(1)},
        FailureRow{"CapacitorYD2Zero", C, ToY, {1, 0, 3}, Zero(2)},
        FailureRow{"CapacitorYD1Zero", C, ToY, {0, 2, 3}, Zero(1)},
        FailureRow{"CapacitorYD3Zero", C, ToY, {1, 2, 0}, Zero(3)},
        FailureRow{"CapacitorYD1AndD2Zero", C, ToY, {0, 0, 3}, Zero(1)},
        // Sums of zero, 0/0 included.
        FailureRow{"CapacitorDeltaSumZero", C, ToDelta, {1, -1, 0}, kZeroSum},
        FailureRow{"CapacitorDeltaAllZero", C, ToDelta, {0, 0, 0}, kZeroSum},
        FailureRow{"ResistorYSumZero", R, ToY, {2, 3, -5}, kZeroSum},
        FailureRow{"InductorYAllZero", L, ToY, {0, 0, 0}, kZeroSum},
        // A product or sum overflows on the way, even where the true result would be finite.
        FailureRow{"ResistorDeltaProductOverflows", R, ToDelta, {1e300, 1e300, 1}, kTooLarge},
        FailureRow{"ResistorDeltaProductsCancelToNaN", R, ToDelta, {1e300, 1e300, -1e300}, kTooLarge},
        FailureRow{"CapacitorDeltaSumOverflowsOnTheWay", C, ToDelta, {1.5e308, 1.5e308, -1.5e308}, kTooLarge},
        FailureRow{"CapacitorDeltaProductOverflows", C, ToDelta, {1e200, 1e200, 1}, kTooLarge},
        FailureRow{"ResistorYProductOverflows", R, ToY, {1e200, 1, 1e200}, kTooLarge},
        FailureRow{"CapacitorYPairSumOverflows", C, ToY, {1e160, 1e160, 1}, kTooLarge},
        // Only a double overflows here: 80-bit x87 registers would hold 3.1e308 and go on.
        FailureRow{"InductorDeltaProductOverflowsAsADouble", L, ToDelta, {4.608243042e306, -30.9, 67.975}, kTooLarge},
        // A quotient overflows: its divisor is too close to zero.
        FailureRow{"ResistorDeltaY1NearZero", R, ToDelta, {1e-300, 1e5, 1e5}, NearZero(1)},
        FailureRow{"ResistorDeltaY3NearZero", R, ToDelta, {1e5, 1e5, 1e-300}, NearZero(3)},
        FailureRow{"ResistorDeltaY1AndY2NearZero", R, ToDelta, {1e-300, 1e-300, 1e308}, NearZero(1)},
        FailureRow{"CapacitorYD2NearZero", C, ToY, {1e5, 5e-324, 1e5}, NearZero(2)},
        FailureRow{"CapacitorDeltaSumNearZero", C, ToDelta, {1e154, -1e154, 1e-200}, kNearZeroSum},
        FailureRow{"ResistorYSumNearZero", R, ToY, {1e100, -1e100, 1e-250}, kNearZeroSum},
        // Inputs that are not finite: the lowest-numbered is named.
        FailureRow{"ResistorDeltaInfinity", R, ToDelta, {kInf, 1, 1}, Beyond(1)},
        FailureRow{"ResistorDeltaNegativeInfinity", R, ToDelta, {1, 1, -kInf}, Beyond(3)},
        FailureRow{"ResistorYNaN", R, ToY, {1, kNaN, 1}, Beyond(2)},
        FailureRow{"CapacitorDeltaInfinities", C, ToDelta, {kInf, -kInf, 1}, Beyond(1)},
        FailureRow{"CapacitorYInfinityAfterFinite", C, ToY, {1, 2, kInf}, Beyond(3)}),
    [](const testing::TestParamInfo<FailureRow>& info) { return info.param.name; });
// clang-format on

}  // namespace
