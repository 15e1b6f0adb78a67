// Any 8 bytes as a double: FormatValue must write exactly the text of the double's exact binary
// value rounded to kDecimals decimals, halves away from zero, character for character.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exact_decimal.h"
#include "value_text.h"

namespace {

void Check(double value) {
    if (!std::isfinite(value)) return;  // FormatValue is only given finite values
    if (FormatValue(value) != reference::ExactText(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, sizeof(double)> bytes{};  // shorter inputs are padded with zeros
    std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
    double value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    Check(value);
    // Random bits rarely land on a tie; the value cut to whole multiples of 2^-(kDecimals + 1),
    // sixteenths with three decimals, is one half the time.
    Check(std::ldexp(std::trunc(std::ldexp(value, kDecimals + 1)), -(kDecimals + 1)));
    return 0;
}
