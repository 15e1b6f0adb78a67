#include "star_delta.h"

#include <array>
#include <cmath>

namespace {

using Triple = std::array<double, 3>;
using Result = std::variant<Triple, ConversionError>;

constexpr ConversionError kOutOfRange{ConversionError::Cause::OutOfRange};

// Both combinations are evaluated strictly left to right; each step rounds to double.
double PairSum(double a, double b, double c) { return ((a * b) + (a * c)) + (b * c); }
double PlainSum(double a, double b, double c) { return (a + b) + c; }

bool AllFinite(const Triple& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Within the pair sum an overflow can only turn into another infinity or a NaN, never back
// into a finite number, so a finite P proves every step of it finite; the plain sum likewise.

/// Pair sum over one facing input per result: result k is P / v[divisor[k]].
Result PairSumOver(const Triple& v, const std::array<int, 3>& divisor) {
    for (int index : divisor) {
        if (v[index] == 0) return ConversionError{ConversionError::Cause::ZeroValue, index + 1};
    }
    if (!AllFinite(v)) return kOutOfRange;
    const double p = PairSum(v[0], v[1], v[2]);
    if (!std::isfinite(p)) return kOutOfRange;
    const Triple out{p / v[divisor[0]], p / v[divisor[1]], p / v[divisor[2]]};
    if (!AllFinite(out)) return kOutOfRange;
    return out;
}

/// Product of two inputs over the plain sum: result k is v[a] * v[b] / Σ for its pair {a, b}.
Result ProductOverSum(const Triple& v, const std::array<std::array<int, 2>, 3>& pair) {
    const double sum = PlainSum(v[0], v[1], v[2]);
    if (sum == 0) return ConversionError{ConversionError::Cause::ZeroSum};
    if (!AllFinite(v) || !std::isfinite(sum)) return kOutOfRange;
    Triple out{};
    for (int k = 0; k < 3; ++k) {
        const double product = v[pair[k][0]] * v[pair[k][1]];
        if (!std::isfinite(product)) return kOutOfRange;
        out[k] = product / sum;
    }
    if (!AllFinite(out)) return kOutOfRange;
    return out;
}

// Indexes 0, 1, 2 stand for inputs 1, 2, 3 of either side.
constexpr std::array<int, 3> kFacing{1, 0, 2};                       // 1 over 2, 2 over 1, 3 over 3
constexpr std::array<std::array<int, 2>, 3> kMeeting{{{0, 2}, {1, 2}, {0, 1}}};  // 1·3, 2·3, 1·2

Result Convert(ElementType type, bool to_delta, const Triple& in) {
    // Capacitors follow the dual rule: each direction takes the other direction's resistor form.
    const bool pair_sum = (type == ElementType::Capacitor) != to_delta;
    return pair_sum ? PairSumOver(in, kFacing) : ProductOverSum(in, kMeeting);
}

}  // namespace

std::variant<DeltaValues, ConversionError> CalculateDelta(ElementType type, const YValues& y) {
    const Result r = Convert(type, true, {y.y1, y.y2, y.y3});
    if (const auto* error = std::get_if<ConversionError>(&r)) return *error;
    const auto& d = std::get<Triple>(r);
    return DeltaValues{d[0], d[1], d[2]};
}

std::variant<YValues, ConversionError> CalculateY(ElementType type, const DeltaValues& d) {
    const Result r = Convert(type, false, {d.d1, d.d2, d.d3});
    if (const auto* error = std::get_if<ConversionError>(&r)) return *error;
    const auto& y = std::get<Triple>(r);
    return YValues{y[0], y[1], y[2]};
}
