#pragma once
// A reference for "##0.000" that shares nothing with the code under test but the number of
// decimals, kDecimals: the double's exact value m·2^e, rounded to that many decimals half away
// from zero in integer arithmetic.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "value_text.h"

namespace reference {

/// The decimal digits of m·2^e for e ≥ 0, through base-10^9 limbs.
inline std::string IntegerDigits(std::uint64_t m, int e) {
    constexpr std::uint64_t kBase = 1'000'000'000;
    std::vector<std::uint64_t> limbs;  // least significant first
    for (; m != 0; m /= kBase) limbs.push_back(m % kBase);
    if (limbs.empty()) limbs.push_back(0);
    while (e > 0) {
        const int step = e < 29 ? e : 29;  // a limb times 2^29 stays below 2^64
        e -= step;
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t x = (limb << step) + carry;
            limb = x % kBase;
            carry = x / kBase;
        }
        for (; carry != 0; carry /= kBase) limbs.push_back(carry % kBase);
    }
    std::string digits = std::to_string(limbs.back());
    for (std::size_t k = limbs.size() - 1; k-- > 0;) {
        const std::string part = std::to_string(limbs[k]);
        digits.append(9 - part.size(), '0').append(part);
    }
    return digits;
}

/// A finite double rounded to kDecimals decimals, halves away from zero, written without
/// grouping; "-" only when the rounded value is not zero.
inline std::string ExactText(double value) {
    static_assert(kDecimals >= 1 && kDecimals <= 19, "m·10^kDecimals must stay below 2^127, the decimals a uint64");
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    using Wide = unsigned __int128;
    Wide scale = 1;
    for (int d = 0; d < kDecimals; ++d) scale *= 10;

    std::string integer;
    std::uint64_t decimal_part = 0;
    if (e >= 0) {
        integer = IntegerDigits(m, e);
    } else {
        // value·10^kDecimals = m·10^kDecimals / 2^k with m·10^kDecimals < 2^127, so for k ≥ 128
        // it is below one half; and value < 2^53, so its integer part is a uint64.
        const int k = -e;
        Wide q = 0;
        if (k < 128) {
            const Wide scaled = static_cast<Wide>(m) * scale;
            q = scaled >> k;
            const Wide remainder = scaled - (q << k);
            if (remainder >= (static_cast<Wide>(1) << (k - 1))) ++q;
        }
        integer = std::to_string(static_cast<std::uint64_t>(q / scale));
        decimal_part = static_cast<std::uint64_t>(q % scale);
    }
    const bool zero = integer == "0" && decimal_part == 0;
    std::string decimals = std::to_string(decimal_part);
    decimals.insert(0, static_cast<std::size_t>(kDecimals) - decimals.size(), '0');
    return (negative && !zero ? "-" : "") + integer + "." + decimals;
}

}  // namespace reference
