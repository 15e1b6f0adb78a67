#include "star_delta.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

// Each operation below must round to double as it happens: the build forbids fused multiply-adds
// and wider intermediates for this file (calculator/cmake/exact-arithmetic.cmake). The compiler
// says whether intermediates are wider; whether it fuses, only the tests can tell.
#ifndef DELTAY_INEXACT_ARITHMETIC
static_assert(FLT_EVAL_METHOD == 0, "doubles must be computed as doubles (on 32-bit x86: -msse2 -mfpmath=sse)");
#ifdef __FAST_MATH__
#error "the core cannot be built with -ffast-math: it reorders and fuses operations"
#endif
#endif

namespace {

// The three values of either side, indexes 0, 1, 2 standing for values 1, 2, 3.
using SideValues = std::array<double, 3>;
using Result = std::variant<SideValues, ConversionError>;
using Cause = ConversionError::Cause;

// Both combinations are evaluated strictly left to right; each step rounds to double.
double PairSum(double a, double b, double c) { return ((a * b) + (a * c)) + (b * c); }
double PlainSum(double a, double b, double c) { return (a + b) + c; }

/// The lowest-numbered input for which `bad` holds, as an error of that cause, if any.
template <class Predicate>
std::optional<ConversionError> FirstInput(const SideValues& v, Cause cause, Predicate bad) {
    for (int k = 0; k < 3; ++k) {
        if (bad(v[k])) return ConversionError{cause, k + 1};
    }
    return std::nullopt;
}

bool IsZero(double x) { return x == 0; }
bool IsNotFinite(double x) { return !std::isfinite(x); }

// Within the pair sum an overflow can only turn into another infinity or a NaN, never back
// into a finite number, so a finite P proves every step of it finite; the plain sum likewise.

/// Pair sum over one facing input per result: result k is P / v[divisor[k]]. Every input is
/// the divisor of one result.
Result PairSumOver(const SideValues& v, const std::array<int, 3>& divisor) {
    if (auto error = FirstInput(v, Cause::ZeroValue, IsZero)) return *error;
    if (auto error = FirstInput(v, Cause::InputOutOfRange, IsNotFinite)) return *error;
    const double p = PairSum(v[0], v[1], v[2]);
    if (!std::isfinite(p)) return ConversionError{Cause::TooLarge};
    const SideValues quotients{p / v[0], p / v[1], p / v[2]};
    if (auto error = FirstInput(quotients, Cause::NearZeroValue, IsNotFinite)) return *error;
    return SideValues{quotients[divisor[0]], quotients[divisor[1]], quotients[divisor[2]]};
}

/// Product of two inputs over the plain sum: result k is v[a] * v[b] / Σ for its pair {a, b}.
Result ProductOverSum(const SideValues& v, const std::array<std::array<int, 2>, 3>& pair) {
    const double sum = PlainSum(v[0], v[1], v[2]);
    if (sum == 0) return ConversionError{Cause::ZeroSum};
    if (auto error = FirstInput(v, Cause::InputOutOfRange, IsNotFinite)) return *error;
    if (!std::isfinite(sum)) return ConversionError{Cause::TooLarge};
    SideValues out{};
    for (int k = 0; k < 3; ++k) {
        const double product = v[pair[k][0]] * v[pair[k][1]];
        if (!std::isfinite(product)) return ConversionError{Cause::TooLarge};
        out[k] = product / sum;
        if (!std::isfinite(out[k])) return ConversionError{Cause::NearZeroSum};
    }
    return out;
}

constexpr std::array<int, 3> kFacing{1, 0, 2};                                   // 1 over 2, 2 over 1, 3 over 3
constexpr std::array<std::array<int, 2>, 3> kMeeting{{{0, 2}, {1, 2}, {0, 1}}};  // 1·3, 2·3, 1·2

/// The three values of a side, in the order 1, 2, 3.
template <class Side>
SideValues Values(const Side& side) {
    const auto& [first, second, third] = side;
    return {first, second, third};
}

/// A result's three values under the names of the side written.
template <class Side>
std::variant<Side, ConversionError> Named(const Result& result) {
    if (const auto* error = std::get_if<ConversionError>(&result)) return *error;
    const auto& [first, second, third] = std::get<SideValues>(result);
    return Side{first, second, third};
}

}  // namespace

// Capacitors follow the dual rule: each direction takes the other direction's resistor form.

std::variant<DeltaValues, ConversionError> CalculateDelta(ElementType type, const YValues& y) {
    const SideValues in = Values(y);
    return Named<DeltaValues>(type == ElementType::Capacitor ? ProductOverSum(in, kMeeting) : PairSumOver(in, kFacing));
}

std::variant<YValues, ConversionError> CalculateY(ElementType type, const DeltaValues& d) {
    const SideValues in = Values(d);
    return Named<YValues>(type == ElementType::Capacitor ? PairSumOver(in, kFacing) : ProductOverSum(in, kMeeting));
}
