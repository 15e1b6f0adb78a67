#include "value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The leading number of a text, as found by the scanner.
struct Number {
    std::string_view text;  // sign (never "+"), mantissa and exponent, ready for from_chars
    bool negative = false;
    std::int64_t magnitude = 0;  // decimal exponent of the leading nonzero digit, plus one
};

// The scanner, not from_chars, decides what a number is: from_chars would also take "inf",
// "nan" and hexadecimal forms. It walks the text once, so reading is linear in its length.
bool Scan(std::string_view text, Number& number) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && IsBlank(*p)) ++p;

    const char* start = p;
    if (p != end && (*p == '+' || *p == '-')) {
        number.negative = *p == '-';
        ++p;
        if (!number.negative) start = p;
    }

    std::int64_t integer_digits = 0;  // significant digits before the point
    std::int64_t leading_zeros = 0;   // zeros after the point before the first nonzero digit
    bool any_digit = false;
    bool nonzero_seen = false;
    for (; p != end && IsDigit(*p); ++p) {
        any_digit = true;
        nonzero_seen = nonzero_seen || *p != '0';
        if (nonzero_seen) ++integer_digits;
    }
    if (p != end && *p == '.') {
        ++p;
        for (; p != end && IsDigit(*p); ++p) {
            any_digit = true;
            if (!nonzero_seen && *p == '0') ++leading_zeros;
            nonzero_seen = nonzero_seen || *p != '0';
        }
    }
    if (!any_digit) return false;

    // An exponent counts only with at least one digit; "2e" and "2e+" are the number 2.
    std::int64_t exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool exponent_negative = false;
        if (q != end && (*q == '+' || *q == '-')) exponent_negative = *q++ == '-';
        if (q != end && IsDigit(*q)) {
            constexpr std::int64_t kCap = std::int64_t{1} << 40;  // far past any double, no overflow
            for (; q != end && IsDigit(*q); ++q) {
                if (exponent < kCap) exponent = exponent * 10 + (*q - '0');
            }
            if (exponent_negative) exponent = -exponent;
            p = q;
        }
    }
    number.text = std::string_view(start, static_cast<std::size_t>(p - start));
    number.magnitude = (integer_digits > 0 ? integer_digits : -leading_zeros) + exponent;
    return true;
}

static_assert(kDecimals >= 1, "with no decimals, rounding a tie up would carry into the integer part");

// The exact ties at the last decimal are the odd multiples of 2^-(kDecimals + 1): a double is a
// dyadic rational, and k/(2·10^n) with k odd is dyadic only when 5^n divides k. Their exact value
// has one decimal more, a 5 (with three decimals the fraction is one of .0625, .1875, … .9375);
// to_chars would round them to even, a calculator rounds them away from zero.
constexpr double kTieUnits = static_cast<double>(std::uint64_t{1} << (kDecimals + 1));  // 16 for three

bool IsTie(double value) {
    const double units = value * kTieUnits;  // exact: a power of two
    return std::isfinite(units) && std::abs(std::fmod(units, 2.0)) == 1.0;
}

// Whether a written text is a zero with a sign, "-0.000".
bool IsNegativeZero(const std::string& text) {
    return text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos;
}

}  // namespace

double ReadValue(std::string_view text) {
    Number number;
    if (!Scan(text, number)) return 0;
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(number.text.data(), number.text.data() + number.text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        value = number.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return number.negative ? -value : value;
    }
    return value;
}

void FormatValue(double value, std::string& out) {
    // 309 integer digits at most, a sign, the point and one decimal more than kDecimals.
    std::array<char, 309 + 2 + kDecimals + 1> buffer;
    const bool tie = IsTie(value);
    // to_chars writes the exact binary value correctly rounded, so with one decimal more a tie is
    // written exactly and needs only its last 5 rounded away from zero.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                         tie ? kDecimals + 1 : kDecimals);
    out.assign(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (tie) {
        // Drop the final 5 and round the magnitude up. The decimals of a tie end in 25 or 75 (an
        // odd multiple of 5^(kDecimals + 1)), so the last one kept is a 2 or a 7 and nothing
        // carries (.062, .187, … .937 with three).
        out.pop_back();
        ++out.back();
    } else if (IsNegativeZero(out)) {
        out.erase(0, 1);
    }
}

std::string FormatValue(double value) {
    std::string text;
    FormatValue(value, text);
    return text;
}
