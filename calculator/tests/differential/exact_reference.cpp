// The exact reference of the differential run: random conversions, each with the outcome that
// arithmetic rounded to double after every operation gives, computed with MPFR (53-bit
// significands, the exponent range and subnormals of a double) rather than with this
// machine's floating point, and shown texts formatted from the exact binary value in integers.
//   core_reference SEED COUNT > cases.txt
// The cases lean towards what goes wrong when a compiler fuses or widens operations: short
// decimals, whose results often lie next to a tie of the third decimal, values near the ends of
// the range of a double, zeros and sums of zero.
#include "case_line.h"
#include "value_text.h"

#include <gmp.h>
#include <mpfr.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using differential::CauseName;
using Cause = ConversionError::Cause;

/// A number of the reference: a double's worth of MPFR, every operation rounded as a double's.
class Exact {
public:
    Exact() { mpfr_init2(value_, 53); }
    ~Exact() { mpfr_clear(value_); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

    /// Rounds the result of an MPFR operation into the range of a double, subnormals included.
    void Settle(int ternary) {
        ternary = mpfr_check_range(value_, ternary, MPFR_RNDN);
        mpfr_subnormalize(value_, ternary, MPFR_RNDN);
    }
    void Read(const std::string& text) { Settle(mpfr_strtofr(value_, text.c_str(), nullptr, 10, MPFR_RNDN)); }
    void Mul(const Exact& a, const Exact& b) { Settle(mpfr_mul(value_, a.get(), b.get(), MPFR_RNDN)); }
    void Add(const Exact& a, const Exact& b) { Settle(mpfr_add(value_, a.get(), b.get(), MPFR_RNDN)); }
    void Div(const Exact& a, const Exact& b) { Settle(mpfr_div(value_, a.get(), b.get(), MPFR_RNDN)); }

    bool IsZero() const { return mpfr_zero_p(value_) != 0; }
    bool IsFinite() const { return mpfr_number_p(value_) != 0; }
    /// Exact: the value is a double.
    double ToDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }

private:
    mpfr_t value_;
};

using Three = std::array<Exact, 3>;

struct Outcome {
    bool failed = false;
    ConversionError error;
    std::array<double, 3> values{};
};

Outcome Failure(Cause cause, int input = 0) { return {true, {cause, input}, {}}; }

/// The lowest-numbered input for which `bad` holds, numbered from 1, or 0.
template <class Predicate>
int FirstInput(const Three& v, Predicate bad) {
    for (int k = 0; k < 3; ++k) {
        if (bad(v[k])) return k + 1;
    }
    return 0;
}

// ((a*b) + (a*c)) + (b*c) over the value facing each result: d1 = P/y2, d2 = P/y1, d3 = P/y3.
Outcome PairSumOver(const Three& v) {
    if (int k = FirstInput(v, [](const Exact& x) { return x.IsZero(); })) return Failure(Cause::ZeroValue, k);
    if (int k = FirstInput(v, [](const Exact& x) { return !x.IsFinite(); })) return Failure(Cause::InputOutOfRange, k);
    Exact ab, ac, bc, first, p;
    ab.Mul(v[0], v[1]);
    ac.Mul(v[0], v[2]);
    first.Add(ab, ac);
    bc.Mul(v[1], v[2]);
    p.Add(first, bc);
    if (!p.IsFinite()) return Failure(Cause::TooLarge);
    Three quotients;
    for (int k = 0; k < 3; ++k) quotients[k].Div(p, v[k]);
    if (int k = FirstInput(quotients, [](const Exact& x) { return !x.IsFinite(); })) {
        return Failure(Cause::NearZeroValue, k);
    }
    return {false, {}, {quotients[1].ToDouble(), quotients[0].ToDouble(), quotients[2].ToDouble()}};
}

// The product of the two values that meet at each result over (a + b) + c: 1·3, 2·3, 1·2.
Outcome ProductOverSum(const Three& v) {
    Exact first, sum;
    first.Add(v[0], v[1]);
    sum.Add(first, v[2]);
    if (sum.IsZero()) return Failure(Cause::ZeroSum);
    if (int k = FirstInput(v, [](const Exact& x) { return !x.IsFinite(); })) return Failure(Cause::InputOutOfRange, k);
    if (!sum.IsFinite()) return Failure(Cause::TooLarge);
    constexpr int kPairs[3][2] = {{0, 2}, {1, 2}, {0, 1}};
    Outcome outcome;
    for (int k = 0; k < 3; ++k) {
        Exact product, quotient;
        product.Mul(v[kPairs[k][0]], v[kPairs[k][1]]);
        if (!product.IsFinite()) return Failure(Cause::TooLarge);
        quotient.Div(product, sum);
        if (!quotient.IsFinite()) return Failure(Cause::NearZeroSum);
        outcome.values[k] = quotient.ToDouble();
    }
    return outcome;
}

/// A double rounded to kDecimals decimals, halves away from zero, as the window shows it: the
/// value is m·2^e exactly, so 10^kDecimals·m·2^e is rounded in integers.
std::string Shown(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<long>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    long exponent = -1074;
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    mpz_t n, rest, half, scale;
    mpz_inits(n, rest, half, scale, nullptr);
    mpz_import(n, 1, 1, sizeof significand, 0, 0, &significand);
    mpz_ui_pow_ui(scale, 10, kDecimals);
    mpz_mul(n, n, scale);
    if (exponent >= 0) {
        mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(exponent));
    } else {
        const auto shift = static_cast<mp_bitcnt_t>(-exponent);
        mpz_tdiv_r_2exp(rest, n, shift);
        mpz_tdiv_q_2exp(n, n, shift);
        mpz_setbit(half, shift - 1);
        if (mpz_cmp(rest, half) >= 0) mpz_add_ui(n, n, 1);
    }
    std::string digits(mpz_sizeinbase(n, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, n);
    digits.resize(std::char_traits<char>::length(digits.c_str()));
    const bool zero = mpz_sgn(n) == 0;
    mpz_clears(n, rest, half, scale, nullptr);
    constexpr std::size_t kDigits = kDecimals;
    if (digits.size() < kDigits + 1) digits = std::string(kDigits + 1 - digits.size(), '0') + digits;
    const std::size_t point = digits.size() - kDigits;
    std::string text(negative && !zero ? "-" : "");
    text.append(digits, 0, point).append(".").append(digits, point);
    return text;
}

/// Random input texts, most of them short decimals as people type them.
class Inputs {
public:
    explicit Inputs(std::uint64_t seed) : random_(seed) {}

    std::array<std::string, 3> Next() {
        if (Below(100) < 3) {
            // Three integers that add up to zero, in some order.
            const long a = static_cast<long>(Below(2000)) - 1000, b = static_cast<long>(Below(2000)) - 1000;
            std::array<std::string, 3> texts{std::to_string(a), std::to_string(b), std::to_string(-(a + b))};
            std::swap(texts[0], texts[Below(3)]);
            return texts;
        }
        if (Below(100) < 2) {
            // A large value and its negative beside a small one: a sum of almost zero.
            const std::string large = Scaled(1 + Below(9999), 100 + static_cast<int>(Below(200)));
            std::array<std::string, 3> texts{large, "-" + large, Text()};
            std::swap(texts[2], texts[Below(3)]);
            return texts;
        }
        return {Text(), Text(), Text()};
    }

    std::uint64_t Below(std::uint64_t n) { return random_() % n; }

private:
    std::string Text() {
        const std::uint64_t kind = Below(100);
        std::string sign = Below(4) == 0 ? "-" : "";
        if (kind < 60) return sign + Decimal(1 + Below(9999), static_cast<int>(Below(5)));
        if (kind < 75) return sign + Decimal(1 + Below(999999999), static_cast<int>(Below(9)));
        if (kind < 85) {
            // Seventeen significant digits: any double between 1e-6 and 1e6.
            char text[40];
            std::snprintf(text, sizeof text, "%" PRIu64 "e%d", 10000000000000000 + Below(90000000000000000),
                          static_cast<int>(Below(13)) - 22);
            return sign + text;
        }
        if (kind < 91) return sign + Scaled(1 + Below(9999), 295 + static_cast<int>(Below(14)));
        if (kind < 95) return sign + Scaled(1 + Below(9999), -328 + static_cast<int>(Below(30)));
        if (kind < 98) return sign + "0";
        return sign + Scaled(1 + Below(9), Below(2) == 0 ? 400 : -400);
    }

    /// digits with `decimals` of them after the point: 1234 and 2 give "12.34".
    static std::string Decimal(std::uint64_t digits, int decimals) {
        std::string text = std::to_string(digits);
        const auto places = static_cast<std::size_t>(decimals);
        if (places == 0) return text;
        if (text.size() <= places) text = std::string(places + 1 - text.size(), '0') + text;
        return text.substr(0, text.size() - places) + "." + text.substr(text.size() - places);
    }

    static std::string Scaled(std::uint64_t digits, int exponent) {
        return std::to_string(digits) + "e" + std::to_string(exponent);
    }

    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: core_reference SEED COUNT\n");
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long count = std::strtol(argv[2], nullptr, 10);
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);

    Inputs inputs(seed);
    constexpr ElementType kTypes[] = {ElementType::Resistor, ElementType::Inductor, ElementType::Capacitor};
    for (long n = 0; n < count; ++n) {
        const ElementType type = kTypes[inputs.Below(3)];
        const Direction direction = inputs.Below(2) == 0 ? Direction::ToDelta : Direction::ToY;
        const auto texts = inputs.Next();
        Three values;
        for (int k = 0; k < 3; ++k) values[k].Read(texts[k]);
        // Capacitors follow the dual rule: each direction takes the other's resistor formula.
        const bool pair_sum = (type == ElementType::Capacitor) != (direction == Direction::ToDelta);
        const Outcome outcome = pair_sum ? PairSumOver(values) : ProductOverSum(values);

        std::printf("%c %c %s %s %s", differential::TypeLetter(type), differential::DirectionLetter(direction),
                    texts[0].c_str(), texts[1].c_str(), texts[2].c_str());
        if (outcome.failed) {
            const std::string_view cause = CauseName(outcome.error.cause);
            std::printf(" ! %.*s %d\n", static_cast<int>(cause.size()), cause.data(), outcome.error.input);
            continue;
        }
        std::printf(" =");
        for (double v : outcome.values) std::printf(" %016" PRIx64, std::bit_cast<std::uint64_t>(v));
        for (double v : outcome.values) std::printf(" %s", Shown(v).c_str());
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
