#pragma once

#include <string>
#include <string_view>

/// How many decimals FormatValue writes: the three of the pattern "##0.000". The starting texts
/// of the value fields and the widest text a value box must show are made with it.
inline constexpr int kDecimals = 3;

/// The number at the start of a field text (UTF-8), after leading blanks: an optional sign,
/// digits with at most one ".", an optional exponent. Whatever follows is ignored; a text with
/// no such number reads as 0. A number beyond the range of a double reads as an infinity of its
/// sign, one too small for it as a zero of its sign. Never depends on the process locale.
[[nodiscard]] double ReadValue(std::string_view text);

/// A finite value by the pattern "##0.000": rounded to kDecimals decimals (halves away from
/// zero), every integer digit, no grouping, "-" only when the rounded value is not zero.
[[nodiscard]] std::string FormatValue(double value);

/// As FormatValue, written into out, reusing its capacity.
void FormatValue(double value, std::string& out);
