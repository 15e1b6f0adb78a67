#pragma once
// A reference for "##0.000" that shares nothing with the code under test: the double's exact
// value m·2^e, rounded to thousandths half away from zero in integer arithmetic.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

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

/// A finite double rounded to three decimals, halves away from zero, written without grouping;
/// "-" only when the rounded value is not zero.
inline std::string ExactThousandths(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;

    std::string integer;
    std::uint64_t thousandths = 0;
    if (e >= 0) {
        integer = IntegerDigits(m, e);
    } else {
        // value·1000 = m·1000 / 2^k; m·1000 < 2^63, so for k ≥ 64 it is below one half.
        const int k = -e;
        std::uint64_t q = 0;
        if (k < 64) {
            const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * 1000;
            q = static_cast<std::uint64_t>(scaled >> k);
            const unsigned __int128 remainder = scaled - (static_cast<unsigned __int128>(q) << k);
            if (remainder >= (static_cast<unsigned __int128>(1) << (k - 1))) ++q;
        }
        integer = std::to_string(q / 1000);
        thousandths = q % 1000;
    }
    const bool zero = integer == "0" && thousandths == 0;
    std::string decimals = std::to_string(thousandths);
    decimals.insert(0, 3 - decimals.size(), '0');
    return (negative && !zero ? "-" : "") + integer + "." + decimals;
}

}  // namespace reference
