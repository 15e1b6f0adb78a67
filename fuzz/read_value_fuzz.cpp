// Any bytes as a field text: ReadValue must agree, to the bit, with a separate reading of the
// same text, a table-driven scanner whose matched prefix is converted by strtod.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "value_text.h"

namespace {

enum State { kStart, kSign, kInteger, kPointOnly, kFraction, kE, kExponentSign, kExponent, kReject };

State Next(State state, char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '+' || c == '-';
    const bool e = c == 'e' || c == 'E';
    switch (state) {
    case kStart: return digit ? kInteger : sign ? kSign : c == '.' ? kPointOnly : kReject;
    case kSign: return digit ? kInteger : c == '.' ? kPointOnly : kReject;
    case kInteger: return digit ? kInteger : c == '.' ? kFraction : e ? kE : kReject;
    case kPointOnly: return digit ? kFraction : kReject;
    case kFraction: return digit ? kFraction : e ? kE : kReject;
    case kE: return digit ? kExponent : sign ? kExponentSign : kReject;
    case kExponentSign: return digit ? kExponent : kReject;
    case kExponent: return digit ? kExponent : kReject;
    case kReject: return kReject;
    }
    return kReject;
}

bool Accepting(State state) { return state == kInteger || state == kFraction || state == kExponent; }

double Reference(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && std::strchr(" \t\n\r\v\f", text[begin]) != nullptr && text[begin] != '\0') ++begin;
    State state = kStart;
    std::size_t end = begin;
    for (std::size_t k = begin; k < text.size() && state != kReject; ++k) {
        state = Next(state, text[k]);
        if (Accepting(state)) end = k + 1;
    }
    if (end == begin) return 0;
    const std::string prefix(text.substr(begin, end - begin));
    errno = 0;
    return std::strtod(prefix.c_str(), nullptr);  // the fuzzer runs in the C locale
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = ReadValue(text);
    const double expected = Reference(text);
    if (std::isnan(value)) std::abort();
    if (std::memcmp(&value, &expected, sizeof value) != 0) std::abort();
    return 0;
}
